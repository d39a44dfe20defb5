/*
 * Checks that write_png stores a buffer of 16-bit 5-6-5 pixels, given with a pitch in bytes, as a
 * PNG that read_png_565 reads back unchanged. It also checks that both calls fail on bad input
 * without leaving files behind. The reader returns tightly packed rows, so read pixels are indexed
 * by width and written ones by the pitch.
 */
#include "platform/png_writer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/test_paths.h"

namespace {

TEST(PngWriter, RoundTripsEveryChannelValue) {
  TempDir dir;
  // 3 rows of 70 pixels with padding: all 32 red and blue values, all 64 greens.
  constexpr int32_t width = 70, height = 3, pitch_pixels = 72;
  // Padding pixels past the width get a marker value; the comparison below never reads them.
  std::vector<uint16_t> pixels(pitch_pixels * height, 0xDEAD);
  for (int32_t x = 0; x < width; ++x) {
    pixels[x] = static_cast<uint16_t>((x % 32) << 11);
    pixels[pitch_pixels + x] = static_cast<uint16_t>((x % 64) << 5);
    pixels[2 * pitch_pixels + x] = static_cast<uint16_t>(x % 32 | 0xFFE0);
  }
  const std::string path = (dir / "shot.png").string();
  // The pitch argument is in bytes: 72 pixels × 2 = 144.
  ASSERT_TRUE(platform::write_png(path, width, height, pixels.data(), pitch_pixels * 2));
  const auto back = platform::read_png_565(path);
  ASSERT_TRUE(back.has_value());
  ASSERT_EQ(back->width, width);
  ASSERT_EQ(back->height, height);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x)
      ASSERT_EQ(back->pixels[y * width + x], pixels[y * pitch_pixels + x]) << x << "," << y;
  // White stays white after widening.
  std::vector<uint16_t> white(4, 0xFFFF);
  ASSERT_TRUE(platform::write_png(path, 2, 2, white.data(), 4));
  EXPECT_EQ(platform::read_png_565(path)->pixels, white);
  // Only the file itself is left in the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(PngWriter, RefusesBadInputAndUnwritablePlaces) {
  TempDir dir;
  const uint16_t pixel = 0;
  EXPECT_FALSE(platform::write_png((dir / "a.png").string(), 0, 1, &pixel, 2));
  EXPECT_FALSE(platform::write_png((dir / "a.png").string(), 2, 1, &pixel, 2));  // pitch too small
  EXPECT_FALSE(platform::write_png((dir / "missing/a.png").string(), 1, 1, &pixel, 2));
  // Each failed write above must leave the folder empty, with no partial or temporary file.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  write_bytes(dir / "junk.png", "not a png");
  EXPECT_FALSE(platform::read_png_565((dir / "junk.png").string()).has_value());
  EXPECT_FALSE(platform::read_png_565((dir / "none.png").string()).has_value());
}

}  // namespace
