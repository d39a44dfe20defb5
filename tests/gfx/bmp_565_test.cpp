/*
 * Checks the 16-bit 565 BMP writer and reader, plus load_565, which loads a named picture from
 * disk. Pictures are written to a memory stream and read back at several sizes, with header fields
 * checked at fixed offsets. Hand-made files built by file_of, sometimes patched with put_u32,
 * probe top-down rows, back-to-back records and rejected headers. A stream with limited room
 * checks that short writes fail.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/log_capture.h"
#include "gfx/bmp_565.h"
#include "base/memory_stream.h"
#include "gfx/pixel_buffer.h"
#include "base/utf.h"
#include "support/test_paths.h"

namespace {

// Values 0x1000 × y + 0x11 × x + 1 differ at every position for these sizes, so a swapped or
// shifted row shows up.
std::unique_ptr<PixelBuffer> numbered(int32_t width, int32_t height) {
  auto b = PixelBuffer::create({width, height});
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) b->row(y)[x] = static_cast<uint16_t>(0x1000 * y + 0x11 * x + 1);
  return b;
}

// Compares width × 2 bytes per row, so row padding is ignored.
bool same_pixels(const PixelBuffer& a, const PixelBuffer& b) {
  if (a.size() != b.size()) return false;
  for (int32_t y = 0; y < a.height(); ++y)
    if (std::memcmp(a.row(y), b.row(y), 2 * static_cast<size_t>(a.width())) != 0) return false;
  return true;
}

// BMP header fields are little-endian.
uint32_t u32_at(const std::string& bytes, size_t offset) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(bytes[offset + i]);
  return v;
}

void put_u32(std::string& bytes, size_t offset, uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>(v >> (8 * i));
}

// A hand-made file: 54-byte headers, given height sign, rows as stored.
std::string file_of(int32_t width, int32_t height, uint16_t bits, const std::vector<std::vector<uint16_t>>& stored) {
  // Rows are padded to a multiple of 4 bytes: width 3 takes (48 + 31) / 32 × 4 = 8 bytes, 6 of
  // pixels and 2 of padding.
  const size_t stride = ((16 * static_cast<size_t>(width) + 31) / 32) * 4;
  // Only signature, data offset, info header size, width, height and bit count are set. File size,
  // compression and image size stay zero, which the good case shows the reader accepts.
  std::string bytes(54, '\0');
  bytes[0] = 'B';
  bytes[1] = 'M';
  put_u32(bytes, 10, 54);
  put_u32(bytes, 14, 40);
  put_u32(bytes, 18, static_cast<uint32_t>(width));
  put_u32(bytes, 22, static_cast<uint32_t>(height));
  bytes[28] = static_cast<char>(bits);
  for (const auto& row : stored) {
    std::string r(stride, '\0');
    for (size_t x = 0; x < row.size(); ++x) {
      r[2 * x] = static_cast<char>(row[x]);
      r[2 * x + 1] = static_cast<char>(row[x] >> 8);
    }
    bytes += r;
  }
  return bytes;
}

TEST(Bmp565, WrittenFilesReadBackAtEveryWidth) {
  for (int32_t width : {1, 2, 3, 5, 8}) {
    for (int32_t height : {0, 1, 3}) {
      auto original = numbered(width, height);
      MemoryStream out;
      ASSERT_TRUE(write_bmp_565(*original, out));
      const std::string& bytes = out.bytes();
      const uint32_t stride = ((16 * width + 31) / 32) * 4;
      // Written files have 70 header bytes: 54 of headers plus three 4-byte colour masks at 54, 58
      // and 62.
      ASSERT_EQ(bytes.size(), 70 + stride * height);
      EXPECT_EQ(bytes.substr(0, 2), "BM");
      EXPECT_EQ(u32_at(bytes, 2), 70 + stride * height);
      EXPECT_EQ(u32_at(bytes, 10), 70u);
      EXPECT_EQ(u32_at(bytes, 22), static_cast<uint32_t>(height));
      EXPECT_EQ(u32_at(bytes, 28), 16u | (3u << 16));  // bit count 16, BI_BITFIELDS
      EXPECT_EQ(u32_at(bytes, 34), stride * height);
      EXPECT_EQ(u32_at(bytes, 38), 2834u);
      EXPECT_EQ(u32_at(bytes, 54), 0xF800u);
      EXPECT_EQ(u32_at(bytes, 58), 0x07E0u);
      EXPECT_EQ(u32_at(bytes, 62), 0x001Fu);
      if (height > 0) {
        // Bottom-up: the file's first row is the picture's last.
        EXPECT_EQ(static_cast<uint8_t>(bytes[70]), original->row(height - 1)[0] & 0xFF);
        if (width % 2) {
          // An odd width leaves 2 zero padding bytes after each row's pixels.
          EXPECT_EQ(bytes.substr(70 + 2 * width, 2), std::string(2, '\0'));
        }
      }
      MemoryStream in(bytes);
      auto read = read_bmp_565(in);
      ASSERT_NE(read, nullptr) << width << "x" << height;
      EXPECT_TRUE(same_pixels(*original, *read));
      // The reader also consumes the last row's padding, which lets a second record be read
      // straight after the first.
      EXPECT_EQ(in.remaining(), 0);
    }
  }
}

TEST(Bmp565, TopDownAndBottomUpFilesLoadTheSame) {
  const std::vector<std::vector<uint16_t>> rows = {{1, 2, 3}, {4, 5, 6}};
  // A negative height stores the top row first, so the same picture is built from its rows in
  // opposite order.
  MemoryStream top_down(file_of(3, -2, 16, {rows[0], rows[1]}));
  MemoryStream bottom_up(file_of(3, 2, 16, {rows[1], rows[0]}));
  auto a = read_bmp_565(top_down);
  auto b = read_bmp_565(bottom_up);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(same_pixels(*a, *b));
  EXPECT_EQ(a->row(0)[2], 3);
  EXPECT_EQ(a->row(1)[0], 4);
}

TEST(Bmp565, ReadsRecordsOneAfterAnother) {
  MemoryStream stream;
  write_bmp_565(*numbered(3, 2), stream);
  write_bmp_565(*numbered(2, 4), stream);
  MemoryStream in(stream.bytes());
  auto first = read_bmp_565(in);
  auto second = read_bmp_565(in);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->size(), Point(2, 4));
  EXPECT_TRUE(same_pixels(*second, *numbered(2, 4)));
  EXPECT_EQ(read_bmp_565(in), nullptr);  // the end
}

TEST(Bmp565, RefusesBadFiles) {
  const std::string good = file_of(3, 2, 16, {{1, 2, 3}, {4, 5, 6}});
  auto with = [&](size_t offset, uint32_t value) {
    std::string bytes = good;
    put_u32(bytes, offset, value);
    return bytes;
  };
  // Cutting 2 bytes drops only the last row's padding and is accepted, while cutting 3 reaches
  // pixel bytes. A height of 0x80000000 is INT32_MIN when read as signed, and a data offset of 20
  // points inside the headers.
  const struct {
    const char* what;
    std::string bytes;
    bool accepted;
  } cases[] = {
      {"good", good, true},
      {"24-bit", file_of(3, 2, 24, {{1, 2, 3}, {4, 5, 6}}), false},
      {"missing last padding", good.substr(0, good.size() - 2), true},
      {"truncated rows", good.substr(0, good.size() - 3), false},
      {"headers only", good.substr(0, 54), false},
      {"short header", good.substr(0, 40), false},
      {"empty", "", false},
      {"negative width", with(18, static_cast<uint32_t>(-3)), false},
      {"huge width", with(18, 0x7FFFFFFF), false},
      {"huge height", with(22, 0x80000000u), false},
      {"too many pixels",
       [&] {
         std::string bytes = with(18, 16384);
         put_u32(bytes, 22, 1025);
         return bytes;
       }(),
       false},
      {"offset inside header", with(10, 20), false},
      {"offset past the end", with(10, 0xFFFFFFF0u), false},
      {"zero width", with(18, 0), true},
  };
  for (const auto& c : cases) {
    MemoryStream in(c.bytes);
    EXPECT_EQ(read_bmp_565(in) != nullptr, c.accepted) << c.what;
  }
}

// A stream that takes only so many bytes.
class ShortStream final : public ByteStream {
 public:
  explicit ShortStream(size_t room) : room_(room) {}
  size_t read(void*, size_t) override { return 0; }
  bool skip(int64_t) override { return false; }
  // Accepts at most room_ bytes in total; past that, writes report a partial or zero count.
  size_t write(const void*, size_t n) override {
    const size_t k = std::min(n, room_);
    room_ -= k;
    return k;
  }

 private:
  size_t room_;
};

TEST(Bmp565, ShortWritesReportFailure) {
  // Width 3 rows take 8 bytes, so the file is 86 bytes: any room up to 85 must fail and 86 must
  // succeed.
  auto picture = numbered(3, 2);  // 70 + 2 × (6 + 2) bytes
  for (size_t room : {0, 69, 70, 75, 76, 77, 85})
    EXPECT_FALSE(write_bmp_565(*picture, *std::make_unique<ShortStream>(room))) << room;
  ShortStream enough(86);
  EXPECT_TRUE(write_bmp_565(*picture, enough));
}

TEST(Load565, LoadsNamedPicturesAndRefusesOthers) {
  TempDir dir;
  MemoryStream out;
  write_bmp_565(*numbered(5, 3), out);
  write_bytes(dir / "frame.bmp", out.bytes());
  write_bytes(dir / "deep.bmp", file_of(3, 2, 24, {{1, 2, 3}, {4, 5, 6}}));
  const std::u16string base = from_utf8(dir.path().string());

  // The path is given without .bmp, but frame.bmp is what gets read; the picture's name keeps the
  // path as given.
  const Picture frame = load_565(base + u"/frame");
  EXPECT_EQ(frame.size(), Point(5, 3));
  EXPECT_EQ(frame.c, Point(5, 3));
  EXPECT_EQ(frame.rep()->name(), base + u"/frame");
  ASSERT_NE(frame.rep()->surface(), nullptr);
  EXPECT_TRUE(same_pixels(*frame.rep()->surface(), *numbered(5, 3)));

  // A 24-bit file and a missing file both give an empty picture, and the missing one has size
  // Point().
  EXPECT_TRUE(load_565(base + u"/deep").empty());
  EXPECT_TRUE(load_565(base + u"/missing").empty());
  EXPECT_EQ(load_565(base + u"/missing").size(), Point());
}

TEST(Load565, LogsPicturesThatAreNot16Bit) {
  TempDir dir;
  write_bytes(dir / "deep.bmp", file_of(3, 2, 24, {{1, 2, 3}, {4, 5, 6}}));
  const std::string base = dir.path().string();
  LogCapture capture;
  load_565(from_utf8(base + "/deep"));
  // The log line must match exactly, trailing newline included.
  EXPECT_NE(capture.text().find("load_565 " + base + "/deep is not 16bit bitmap\n"), std::string::npos)
      << capture.text();
}

}  // namespace
