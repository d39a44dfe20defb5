/*
 * Tests Properties, which loads a compiled skin file with its bitmaps and fonts for a display
 * density, answers attribute lookups for named nodes, translates through a language file and tells
 * reload listeners. skin_ and dir_ come from the SkinTest fixture, and write_skin, write_bitmap
 * and compile_or_fail put files in dir_. Some tests edit compiled bytes to make files the compiler
 * never writes. The checks cover keeping old content after a failed load, pictures outliving their
 * skin, density scaling, log lines, picture names leaving the folder, listener order, and refusal
 * of cyclic or too-deep node trees.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "support/log_capture.h"
#include "gfx/blitters.h"
#include "skin/properties.h"
#include "skin_test_support.h"

namespace {

size_t count_of(const std::string& text, const std::string& piece) {
  size_t count = 0;
  // Each search restarts one past the last match, so overlapping matches count: "aa" in "aaa"
  // gives 2.
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++count;
  return count;
}

// Overwrites the first occurrence of the UTF-16LE text `from` with `to` (same length).
void replace_text(Bytes& bytes, std::u16string_view from, std::u16string_view to) {
  Bytes needle;
  for (char16_t c : from) {
    // Low byte first, as UTF-16LE stores it.
    needle.push_back(static_cast<uint8_t>(c));
    needle.push_back(static_cast<uint8_t>(c >> 8));
  }
  const auto at = std::search(bytes.begin(), bytes.end(), needle.begin(), needle.end());
  ASSERT_NE(at, bytes.end());
  // Each code unit takes two bytes, so unit k lands 2*k past the match; the length of to must not
  // exceed that of from.
  for (size_t k = 0; k < to.size(); ++k) put16(bytes, static_cast<size_t>(at - bytes.begin()) + 2 * k, to[k]);
}

const char three_pictures[] = R"(
node Main {
  border_min = point -3 5
  label = string "Hello"
  first = picture "a" 0 0 4 4 inner 1 1 3 3
  second = picture "b" 0 0 2 2
  third = picture "c" 0 0 2 2
  face = font "10 0 1 0 DejaVu Sans"
}
)";

class PropertiesTest : public SkinTest {
 protected:
  void write_pictures(std::initializer_list<const char*> names) {
    // Each bitmap is 4 by 4 and a pixel's value is its x, so pixel 3 of a row holds 3.
    for (const char* name : names) write_bitmap(name, Point(4, 4), [](int32_t x, int32_t) { return uint16_t(x); });
  }
  DisplayInfo at_dpi(int32_t dpi) {
    DisplayInfo display;
    display.dpi = dpi;
    return display;
  }
  // Dereferences without a check, so it is used only after a load that defines Main.
  NodeRecord main() { return *skin_.find_named_node(u"Main"); }
};

TEST_F(PropertiesTest, FailedLoadKeepsThePreviousContent) {
  write_pictures({"a", "b", "c"});
  ASSERT_TRUE(skin_.load_skin(write_skin(three_pictures), at_dpi(96)));
  const Picture picture = skin_.get_picture(main(), u"first", Picture());
  // Without c.bmp the next load fails on a missing picture.
  std::filesystem::remove(dir_ / "c.bmp");
  EXPECT_FALSE(skin_.load_skin(write_skin(three_pictures, "other.skin"), at_dpi(96)));
  EXPECT_FALSE(skin_.load_skin(from_utf8((dir_ / "missing.skin").string()), at_dpi(96)));
  ASSERT_TRUE(skin_.loaded());
  EXPECT_EQ(skin_.get_string(main(), u"label", u""), u"Hello");
  // The same picture representation comes back, so neither failed load replaced anything.
  EXPECT_EQ(skin_.get_picture(main(), u"first", Picture()).rep(), picture.rep());
  EXPECT_EQ(skin_.fonts().size(), 1u);
}

TEST_F(PropertiesTest, PicturesOutliveTheSkinThatGaveThem) {
  write_pictures({"a", "b", "c"});
  Picture kept;
  {
    Properties skin;
    ASSERT_TRUE(skin.load_skin(write_skin(three_pictures), at_dpi(96)));
    kept = skin.get_picture(*skin.find_named_node(u"Main"), u"first", Picture());
  }
  // The picture keeps its pixels after the Properties that loaded it is destroyed.
  EXPECT_EQ(kept.rep()->size(), Point(4, 4));
  RenderSurface target(Point(4, 4));
  CopyBlitter copy;
  kept.draw(target, Point(), Point(4, 4), copy);
  EXPECT_EQ(target.buffer()->row(0)[3], 3);
}

TEST_F(PropertiesTest, LoadingASkinKeepsTheLanguage) {
  write_bytes(dir_ / "l.lng", "Hello=Hallo\n");
  ASSERT_TRUE(skin_.reload_language(from_utf8((dir_ / "l.lng").string())));
  write_pictures({"a", "b", "c"});
  ASSERT_TRUE(skin_.load_skin(write_skin(three_pictures), at_dpi(96)));
  // The language loaded before the skin survives the skin load, and the skin's label translates
  // through it.
  EXPECT_EQ(skin_.translate(u"Hello"), u"Hallo");
  EXPECT_EQ(skin_.translate(skin_.get_string(main(), u"label", u"")), u"Hallo");
}

TEST_F(PropertiesTest, HighDensityDoublesPointsPicturesAndFonts) {
  write_pictures({"a", "b", "c"});
  const struct {
    int32_t dpi;
    int32_t scale;
  } cases[] = {{96, 1}, {191, 1}, {192, 2}, {320, 2}};
  for (const auto& c : cases) {
    ASSERT_TRUE(skin_.load_skin(write_skin(three_pictures), at_dpi(c.dpi)));
    SCOPED_TRACE(c.dpi);
    EXPECT_EQ(skin_.high_density(), c.scale == 2);
    EXPECT_EQ(skin_.get_point(main(), u"border_min", Point()), Point(-3 * c.scale, 5 * c.scale));
    EXPECT_EQ(skin_.get_point(main(), u"absent", Point(7, 7)), Point(7, 7));
    const Picture picture = skin_.get_picture(main(), u"first", Picture());
    // The inner start 1,1 and the size 4,4 become 2,2 and 8,8 at scale 2, and shift is scale minus
    // 1.
    EXPECT_EQ(picture.b, Point(c.scale, c.scale));
    EXPECT_EQ(picture.d, Point(4 * c.scale, 4 * c.scale));
    EXPECT_EQ(picture.shift, uint32_t(c.scale - 1));
    const Font font = skin_.get_font(main(), u"face", Font());
    // The font records the scale, while its size stays the 10 written in the skin.
    EXPECT_EQ(font.desc().scale, uint32_t(c.scale));
    EXPECT_EQ(font.desc().size, 10u);
    EXPECT_EQ(font.desc().italic, 1);
    EXPECT_EQ(font.desc().face, u"DejaVu Sans");
  }
}

TEST_F(PropertiesTest, LoadLogLines) {
  write_pictures({"a", "b"});
  LogCapture capture;
  // Only a and b exist, so the first load fails on c, and the second, which needs no pictures,
  // succeeds.
  EXPECT_FALSE(skin_.load_skin(write_skin(three_pictures), at_dpi(96)));
  EXPECT_TRUE(skin_.load_skin(write_skin("node Main { }"), at_dpi(96)));
  const std::string text = capture.text();
  // Both loads, failed or not, log the PictureNode size and the picture load time.
  EXPECT_EQ(count_of(text, "sizeof(PictureNode)=20\n"), 2u);
  EXPECT_EQ(count_of(text, "picture load time="), 2u);
  EXPECT_NE(text.find("picture load time="), std::string::npos);
  // The failure shows as three lines in a row: the bitmap reader, the picture loader naming c, and
  // load_skin's step 2.
  EXPECT_TRUE(std::regex_search(text, std::regex("load_565 [^\n]*/c is not 16bit bitmap\n"
                                                 "PropertiesImpl::PropertiesImpl picture failed to load \\{c\\}\n"
                                                 "Properties::load_skin 2\n")))
      << text;
  // Only the successful load reaches step 3 and creates fonts.
  EXPECT_EQ(count_of(text, "Properties::load_skin 3\n"), 1u);
  EXPECT_EQ(count_of(text, "fonts create time="), 1u);
}

TEST_F(PropertiesTest, PictureNamesStayInTheSkinFolder) {
  write_bitmap("in", Point(2, 2), [](int32_t, int32_t) { return 0; });
  // zz/in has the length of ../in, so the rewrite moves no offsets.
  Bytes bytes = compile_or_fail("node Main { p = picture \"zz/in\" 0 0 2 2 }");
  // Rewrite the name to climb out of the folder, as a damaged file could.
  replace_text(bytes, u"zz/in", u"../in");
  std::filesystem::create_directories(dir_ / "sub");
  // The skin sits in sub, so ../in would reach in.bmp in dir_ if it were followed.
  write_bytes(dir_ / "sub" / "s.skin", std::string(bytes.begin(), bytes.end()));
  LogCapture capture;
  EXPECT_FALSE(skin_.load_skin(from_utf8((dir_ / "sub" / "s.skin").string()), at_dpi(96)));
  EXPECT_NE(capture.text().find("picture name leaves the skin folder {../in}"), std::string::npos);
}

// Deletes victim on its turn, so a round can lose a listener before that listener is called.
struct Listener : ReloadListener {
  Listener(Properties& properties, std::vector<int>& calls, int id) : ReloadListener(properties), calls(calls), id(id) {}
  void reload_skin(Properties&) override {
    calls.push_back(id);
    delete victim;
    victim = nullptr;
  }
  std::vector<int>& calls;
  int id;
  Listener* victim = nullptr;
};

TEST_F(PropertiesTest, ReloadListenersInOrder) {
  std::vector<int> calls;
  {
    LogCapture capture;
    skin_.send_reload_skin();
    // Even with no listeners the call logs its line; only its first 44 characters are fixed.
    EXPECT_EQ(capture.text().substr(0, 44), "PropertiesImpl::send_reload_skin the rest ti");
  }
  Listener first(skin_, calls, 1);
  auto* second = new Listener(skin_, calls, 2);
  Listener third(skin_, calls, 3);
  first.victim = second;  // destroyed by the first before its turn
  skin_.send_reload_skin();
  // 2 was deleted before its turn and is skipped, 3 is still called, and two listeners remain.
  EXPECT_EQ(calls, (std::vector<int>{1, 3}));
  EXPECT_EQ(skin_.reload_listener_count(), 2u);

  auto* properties = new Properties;
  Listener outliving(*properties, calls, 4);
  delete properties;
  // Destroying the Properties detaches a listener that outlives it.
  EXPECT_EQ(outliving.listened(), nullptr);
}

// A named node whose record lists itself as its child.
Bytes cyclic_skin() {
  Bytes bytes = empty_skin();
  const uint32_t name = append_string(bytes, u"Loop");
  const uint32_t entry = append_entry(bytes, 0xFFFFFFFF, 0xFFFFFFFF, name);
  // Offset 72 holds the root entry of the name index.
  put32(bytes, 72, entry);
  // The record starts 12 bytes into the entry. Its offset 14 holds the child count and offset 16
  // the first child offset, pointed here back at the record itself.
  put16(bytes, entry + 12 + 14, 1);
  put32(bytes, entry + 12 + 16, entry + 12);
  return bytes;
}

// A named node with a chain of `depth` records below it.
Bytes deep_skin(uint32_t depth) {
  Bytes bytes = empty_skin();
  const uint32_t name = append_string(bytes, u"Deep");
  uint32_t record = append_entry(bytes, 0xFFFFFFFF, 0xFFFFFFFF, name) + 12;
  put32(bytes, 72, record - 12);
  for (uint32_t i = 0; i < depth; ++i) {
    // Each record: the 16-byte head, one child slot, empty sections after it.
    const uint32_t child = record + 20;
    put16(bytes, record + 14, 1);
    put32(bytes, record + 16, child);
    // All seven section values are 20, right after the child slot, so every section is empty.
    for (int s = 0; s < 7; ++s) put16(bytes, child + 2 * s, 20);
    put16(bytes, child + 14, 0);
    // Count and offset stay 0 until the next pass fills them, so the last record ends the chain.
    put32(bytes, child + 16, 0);
    record = child;
  }
  return bytes;
}

TEST_F(PropertiesTest, CyclicAndDeepTreesAreRefused) {
  const struct {
    const char* what;
    Bytes bytes;
    bool loads;
  } cases[] = {
      {"cycle", cyclic_skin(), false},
      {"too deep", deep_skin(100), false},
      {"deep enough", deep_skin(40), true},
  };
  for (const auto& c : cases) {
    write_bytes(dir_ / "t.skin", std::string(c.bytes.begin(), c.bytes.end()));
    Properties skin;
    LogCapture capture;
    // A fresh Properties per case keeps an accepted file from affecting the next one.
    EXPECT_EQ(skin.load_skin(from_utf8((dir_ / "t.skin").string()), at_dpi(96)), c.loads) << c.what;
    if (!c.loads) {
      EXPECT_NE(capture.text().find("damaged skin refused"), std::string::npos) << c.what;
    }
  }
}

}  // namespace
