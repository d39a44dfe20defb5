// The byte formats of the two cache files: counted strings, BMP records,
// and the icon cache with its index block.
#include <gtest/gtest.h>

#include "support/scoped_env.h"

#include "gfx/bmp_565.h"
#include "base/cache_bytes.h"
#include "catalogue/icon_picture.h"
#include "catalogue/icons_cache.h"
#include "catalogue/settings_cache.h"
#include "base/utf.h"
#include "support/file_size_limit.h"
#include "support/test_paths.h"

namespace {

// Renders bytes as lower-case hex pairs, each followed by a space, so a mismatch shows which byte
// differs.
std::string hex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char b : bytes) out += {digits[b >> 4], digits[b & 15], ' '};
  return out;
}

TEST(CacheBytes, StringLengthsTakeOneByteBelow128) {
  const struct {
    size_t length;
    std::string head;  // the length bytes
  } cases[] = {
      {0, std::string(1, '\0')},
      {127, "\x7F"},
      {128, std::string("\xFE\x80\x00", 3)},
      {32767, "\xFE\xFF\x7F"},
      {40000, std::string("\xFD\x40\x9C\x00", 4)},
  };
  for (const auto& c : cases) {
    CacheWriter out;
    // Every character is in the BMP, so after the length head the string takes exactly 2 bytes per
    // character.
    const std::u16string text(c.length, u'\x263A');
    out.write_string(text);
    EXPECT_EQ(hex(out.bytes().substr(0, c.head.size())), hex(c.head)) << c.length;
    EXPECT_EQ(out.bytes().size(), c.head.size() + 2 * c.length);
    CacheReader in(out.bytes());
    std::u16string back;
    ASSERT_TRUE(in.read_string(back));
    EXPECT_EQ(back, text);
    // remaining() is 0: the reader consumed exactly what the writer produced.
    EXPECT_EQ(in.remaining(), 0u);
  }
}

TEST(CacheBytes, ReaderRefusesWhatIsNotThere) {
  const std::string cases[] = {
      "",                                  // nothing
      "\x02\x41\x00",                      // two code units promised, one there
      std::string("\xFE\x00\x00", 3),      // a long form of length 0
      "\xFE\x05",                          // the length itself cut short
      "\xFB\x01\x00\x00\x00\x00",          // five length bytes
      std::string("\xFC\xFF\xFF\xFF\x7F", 5),  // far more than the file holds
  };
  for (const std::string& bytes : cases) {
    CacheReader in(bytes);
    std::u16string text;
    EXPECT_FALSE(in.read_string(text)) << hex(bytes);
  }
  const std::string three("\x01\x02\x03", 3), four_bytes("\x01\x02\x03\x04", 4);
  CacheReader in(three);
  uint32_t number = 0;
  // Three bytes are too few for a u32, so the read fails.
  EXPECT_FALSE(in.read_u32(number));
  CacheReader four(four_bytes);
  ASSERT_TRUE(four.read_u32(number));
  // read_u32 reads four bytes little-endian, so 01 02 03 04 gives 0x04030201.
  EXPECT_EQ(number, 0x04030201u);
}

// Pixels numbered y * 256 + x, plus `first`: pictures that differ by it.
std::unique_ptr<PixelBuffer> numbered_pixels(int32_t width, int32_t height, uint16_t first = 0) {
  auto pixels = PixelBuffer::create({width, height});
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) pixels->row(y)[x] = static_cast<uint16_t>(y * 256 + x + first);
  return pixels;
}

TEST(BmpRecord, WritesTheHeaderAndPaddedRowsBottomUp) {
  std::string record;
  append_bmp_record(*numbered_pixels(15, 2), record);
  // Each row is padded to a multiple of 4 bytes: 15 pixels of 2 bytes is 30, padded to 32. Two
  // rows after a 70-byte header make 134 bytes.
  ASSERT_EQ(record.size(), 70u + 32u * 2);  // width 15: 30 bytes of pixels and 2 of padding a row
  EXPECT_EQ(hex(record.substr(0, 14)), hex(std::string("BM\x86\x00\x00\x00\x00\x00\x00\x00\x46\x00\x00\x00", 14)));
  EXPECT_EQ(hex(record.substr(28, 6)), hex(std::string("\x10\x00\x03\x00\x00\x00", 6)));
  EXPECT_EQ(hex(record.substr(54, 16)),
            hex(std::string("\x00\xF8\x00\x00\xE0\x07\x00\x00\x1F\x00\x00\x00\x00\x00\x00\x00", 16)));
  EXPECT_EQ(hex(record.substr(70, 2)), hex(std::string("\x00\x01", 2)));  // the bottom row (y = 1) first
  EXPECT_EQ(hex(record.substr(100, 2)), hex(std::string("\x00\x00", 2)));  // padding

  size_t position = 0;
  // read_bmp_record moves position past the whole record, including the padding of its rows.
  const auto back = read_bmp_record(record, position);
  ASSERT_TRUE(back);
  EXPECT_EQ(position, record.size());
  EXPECT_EQ(back->size(), Point(15, 2));
  // Row 1, pixel 14 reads 256 + 14 by the numbering, so the bottom-up rows came back in their
  // places.
  EXPECT_EQ(back->row(1)[14], 256 + 14);
}

TEST(BmpRecord, ReadsTopDownRowsAndRefusesBadRecords) {
  std::string record;
  append_bmp_record(*numbered_pixels(2, 2), record);
  std::string top_down = record;
  // Rewriting the height field in place makes the same pixel bytes read top-down.
  top_down[22] = '\xFE', top_down[23] = top_down[24] = top_down[25] = '\xFF';  // height -2
  size_t position = 0;
  const auto pixels = read_bmp_record(top_down, position);
  ASSERT_TRUE(pixels);
  EXPECT_EQ(pixels->row(0)[1], 256 + 1);  // the first stored row is now the top one

  std::string eight_bits = record;
  eight_bits[28] = 8;
  std::string huge = record;
  huge[19] = '\x7F';
  // Refused: a bit count other than 16, a huge size, a record cut inside its 70-byte header, and
  // one missing pixel bytes beyond the padding. A refused read leaves position at 0.
  for (const std::string& bad : {eight_bits, huge, record.substr(0, 60), record.substr(0, record.size() - 5)}) {
    size_t at = 0;
    EXPECT_FALSE(read_bmp_record(bad, at));
    EXPECT_EQ(at, 0u);
  }
  // The last row's padding may be missing at the end of the file.
  std::string odd;
  append_bmp_record(*numbered_pixels(3, 1), odd);
  size_t at = 0;
  // Width 3 gives 6 pixel bytes and 2 of padding; without those last 2 bytes the record still
  // reads.
  EXPECT_TRUE(read_bmp_record(odd.substr(0, odd.size() - 2), at));
}

TEST(IconPixels, FitsTheImageOverWhiteAsOpaquePixels) {
  platform::RgbaImage image;
  image.width = 4;
  image.height = 2;
  image.pixels = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 0,   0, 0, 255, 0,    // red, red, clear, clear
                  255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 0,   128, 0, 0, 0,   128};  // red, red, half black
  // The 4x2 image is scaled to 8x4 and centred in the 8x8 square, each source pixel covering 2x2.
  // Rows 0-1 and 6-7 are white, and rows 2-5 hold the image.
  const auto pixels = icon_pixels(&image, 8);
  ASSERT_TRUE(pixels);
  EXPECT_EQ(pixels->row(0)[0], 0xFFFF);  // above the image: white
  // Red in 5-6-5 is 0xF800. The 0x20 bit, the lowest green bit, is set on every pixel as the
  // opaque mark.
  EXPECT_EQ(pixels->row(2)[0], 0xF820);  // red, with the opaque bit
  EXPECT_EQ(pixels->row(2)[7], 0xFFFF);  // transparent: white
  // Half black over white halves each channel: red 15 of 31, green 31 of 63, blue 15 of 31. That
  // gives 0x7BEF, which already has the 0x20 bit set.
  EXPECT_EQ(pixels->row(5)[7], 0x7BEF);  // half black over white: mid grey
  EXPECT_EQ(pixels->row(6)[0], 0xFFFF);  // below the image
  for (int32_t y = 0; y < 8; ++y)
    for (int32_t x = 0; x < 8; ++x) EXPECT_TRUE(pixels->row(y)[x] & 0x20);
  // With no image the square is all white; a size of 0 throws invalid_argument.
  const auto blank = icon_pixels(nullptr, 3);
  EXPECT_EQ(blank->row(2)[2], 0xFFFF);
  EXPECT_THROW(icon_pixels(nullptr, 0), std::invalid_argument);
}

class IconsCacheTest : public ::testing::Test {
 protected:
  // The cache's file, in the fixture's temporary folder.
  std::u16string file() const { return from_utf8((dir_ / "icons_cache.db").string()); }
  TempDir dir_;
};

TEST_F(IconsCacheTest, AddedIconsComeBackAfterALoadWithTheirIndex) {
  CacheWriter index;
  {
    IconsCache cache(file(), 16);
    EXPECT_TRUE(cache.find(u"a").empty());
    // add returns a non-empty icon when the record was stored.
    EXPECT_FALSE(cache.add(icon_pixels(nullptr, 16), u"a").empty());
    cache.add(numbered_pixels(16, 16), u"b");
    EXPECT_EQ(cache.size(), 2u);
    cache.write_index(index);
  }
  // Reopening loads the records from the file, so size() counts them before any index is read.
  IconsCache loaded(file(), 16);
  EXPECT_EQ(loaded.size(), 2u);
  CacheReader in(index.bytes());
  // read_index maps the keys back onto the loaded records; only after that does find work by key.
  ASSERT_TRUE(loaded.read_index(in));
  EXPECT_EQ(loaded.find(u"b").picture().rep()->surface()->row(1)[2], 256 + 2);
  EXPECT_EQ(loaded.find(u"a").size(), Point(16, 16));
}

TEST_F(IconsCacheTest, AnInvalidIndexClearsTheCacheAndItsFile) {
  {
    IconsCache cache(file(), 16);
    cache.add(icon_pixels(nullptr, 16), u"a");
  }
  const std::u16string marker = u"\x01vantoro icon index 1";
  // Builds an index block: a count, a first key and number, then key and number pairs. With the
  // marker as the first key, its number is the icon size, and the count includes the marker entry,
  // as in the settings cache below.
  auto index = [&](std::u16string first_key, uint32_t first_number, uint32_t count,
                   std::vector<std::pair<std::u16string, uint32_t>> entries) {
    CacheWriter out;
    out.write_u32(count);
    out.write_string(first_key);
    out.write_u32(first_number);
    for (const auto& [key, number] : entries) {
      out.write_string(key);
      out.write_u32(number);
    }
    return out.bytes();
  };
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"index beyond the icons", index(marker, 16, 2, {{u"a", 1}})},
      {"negative index", index(marker, 16, 2, {{u"a", 0xFFFFFFFF}})},
      {"written for another icon size", index(marker, 32, 2, {{u"a", 0}})},
      {"another layout", index(u"a", 0, 1, {})},
      {"cut short", index(marker, 16, 2, {})},
      {"empty", ""},
  };
  // Each case starts from a cache holding one record, added again if an earlier case emptied the
  // cache.
  for (const auto& c : cases) {
    IconsCache cache(file(), 16);
    if (cache.size() == 0) cache.add(icon_pixels(nullptr, 16), u"a");
    CacheReader in(c.bytes);
    // A rejected index empties the cache and truncates its file to 0 bytes, so the next load
    // starts empty.
    EXPECT_FALSE(cache.read_index(in)) << c.what;
    EXPECT_EQ(cache.size(), 0u) << c.what;
    EXPECT_EQ(std::filesystem::file_size(dir_ / "icons_cache.db"), 0u) << c.what;
  }
}

// Programs sharing an icon share its record and its pixels, in the file and
// after the next load; a picture that differs in one pixel is its own.
TEST_F(IconsCacheTest, AnIconSharedByProgramsIsStoredOnce) {
  CacheWriter index;
  {
    IconsCache cache(file(), 16);
    const Icon first = cache.add(numbered_pixels(16, 16), u"a");
    // The same pixels under another key return the same picture rep, and no record is added.
    EXPECT_EQ(cache.add(numbered_pixels(16, 16), u"b").picture().rep(), first.picture().rep());
    cache.add(numbered_pixels(16, 16, 1), u"c");
    // Two records: the shared picture and the one whose pixels all differ by the first value of 1.
    EXPECT_EQ(cache.size(), 2u);
    cache.write_index(index);
  }
  IconsCache loaded(file(), 16);
  CacheReader in(index.bytes());
  ASSERT_TRUE(loaded.read_index(in));
  EXPECT_EQ(loaded.size(), 2u);
  EXPECT_EQ(loaded.find(u"a").picture().rep(), loaded.find(u"b").picture().rep());
  EXPECT_EQ(loaded.find(u"c").picture().rep()->surface()->row(0)[0], 1);
  // Adding pixels equal to a record loaded from the file also reuses that record.
  EXPECT_EQ(loaded.add(numbered_pixels(16, 16), u"d").picture().rep(), loaded.find(u"a").picture().rep())
      << "a loaded record is found again";
  EXPECT_EQ(loaded.size(), 2u);
}

TEST_F(IconsCacheTest, LoadingStopsAtTheFirstDamagedRecord) {
  {
    IconsCache cache(file(), 4);
    // Three 4x4 records with keys k0, k1 and k2, each numbered from a different first value.
    for (int i = 0; i < 3; ++i) cache.add(numbered_pixels(4, 4, uint16_t(i)), u"k" + std::u16string(1, u'0' + i));
  }
  std::string bytes = read_bytes(dir_ / "icons_cache.db");
  // The second record starts at 102: the first record has a 70-byte header and 4 rows of 8 bytes
  // with no padding. Offset 28 within a record is its bit count, as in the BMP tests above.
  bytes[102 + 28] = 24;  // the second record claims 24 bits a pixel
  write_bytes(dir_ / "icons_cache.db", bytes);
  // Loading keeps the first record and stops at the damaged one, so the intact third record is
  // dropped as well.
  EXPECT_EQ(IconsCache(file(), 4).size(), 1u);
  write_bytes(dir_ / "icons_cache.db", "garbage");
  // A file with no whole record loads as empty.
  EXPECT_EQ(IconsCache(file(), 4).size(), 0u);
}

// On a full disk an icon that cannot be written whole is not cached, and the
// file keeps its whole records only: the next start loads them all.
TEST_F(IconsCacheTest, ARecordThatDoesNotFitIsCutOffAgain) {
  IconsCache cache(file(), 16);
  cache.add(numbered_pixels(16, 16), u"kept");
  const uint64_t whole = std::filesystem::file_size(dir_ / "icons_cache.db");
  // FileSizeLimit caps the file at its current size plus room. 0 bytes leaves no room, and 100
  // bytes is less than a 16x16 record needs (70 + 16 × 32 = 582).
  for (uint64_t room : {0, 100}) {
    FileSizeLimit disk(whole + room);
    EXPECT_TRUE(cache.add(numbered_pixels(16, 16, 1), u"lost").empty()) << room << " bytes free";
    EXPECT_TRUE(cache.find(u"lost").empty()) << room << " bytes free";
    // The partly written record is cut off, so the file returns to its earlier size.
    EXPECT_EQ(std::filesystem::file_size(dir_ / "icons_cache.db"), whole) << room << " bytes free";
  }
  EXPECT_FALSE(cache.add(numbered_pixels(16, 16, 2), u"later").empty()) << "room again";
  // With the limit gone, adding works again; the next load finds both kept and later.
  EXPECT_EQ(IconsCache(file(), 16).size(), 2u);
}

TEST_F(IconsCacheTest, SettingsCacheHoldsItsThreeBlocksInKeyOrder) {
  IconsCache icons(file(), 4);
  icons.add(icon_pixels(nullptr, 4), u"z");
  icons.add(numbered_pixels(4, 4), u"cplmain.cpl,16");
  // Listed with b first; the expected bytes below hold the pairs in key order.
  const ExeMap exe_map = {{u"/b.lnk", u"/windows/b.exe"}, {u"/a.desktop", u"/usr/bin/a"}};
  const AppletMap applets = {{u"Clock", {u"cplmain.cpl,16", icons.find(u"cplmain.cpl,16")}}};
  CacheWriter out;
  write_settings_cache(out, icons, exe_map, applets);
  CacheWriter expected;
  // Block one is the icon index: 3 entries counting the marker, the marker with icon size 4, then
  // the keys in order, each with its record number (z was added first, so 0).
  expected.write_u32(3);
  expected.write_string(u"\x01vantoro icon index 1");
  expected.write_u32(4);
  expected.write_string(u"cplmain.cpl,16");
  expected.write_u32(1);
  expected.write_string(u"z");
  expected.write_u32(0);
  // Block two: 2 exe pairs, each key followed by its target.
  expected.write_u32(2);
  for (const char16_t* text : {u"/a.desktop", u"/usr/bin/a", u"/b.lnk", u"/windows/b.exe"}) expected.write_string(text);
  // Block three: 1 applet with its name and id, followed by the locale the names were written in.
  expected.write_u32(1);
  expected.write_string(u"Clock");
  expected.write_string(u"cplmain.cpl,16");
  expected.write_string(cache_locale());
  EXPECT_EQ(hex(out.bytes()), hex(expected.bytes()));

  IconsCache reloaded(file(), 4);
  ExeMap exe_back;
  AppletMap applets_back;
  CacheReader in(out.bytes());
  ASSERT_TRUE(read_settings_cache(in, reloaded, exe_back, applets_back));
  EXPECT_EQ(exe_back, exe_map);
  EXPECT_EQ(applets_back.at(u"Clock").id, u"cplmain.cpl,16");
  EXPECT_EQ(reloaded.find(u"z").size(), Point(4, 4));

  // Applet names of another language are not taken; the targets are.
  ScopedEnv russian("LC_ALL", cache_locale() == u"ru_RU" ? "de_DE.UTF-8" : "ru_RU.UTF-8");
  CacheReader again(out.bytes());
  exe_back.clear();
  applets_back.clear();
  // On a locale mismatch read_settings_cache returns false. The icons and exe targets it read are
  // kept, and only the applets are left empty.
  EXPECT_FALSE(read_settings_cache(again, reloaded, exe_back, applets_back));
  EXPECT_EQ(exe_back, exe_map);
  EXPECT_TRUE(applets_back.empty());
}

}  // namespace
