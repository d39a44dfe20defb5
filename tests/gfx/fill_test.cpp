/*
 * Checks DarkenFill's mapping from alpha to 17 levels, and fill_darken_565 against
 * reference::darken on chosen pixels, on every 16-bit value and at every start alignment. It also
 * checks that SolidFill writes exactly its span.
 */
#include <gtest/gtest.h>

#include <vector>

#include "gfx/darken_fill.h"
#include "gfx/fill_kernels.h"
#include "gfx/solid_fill.h"
#include "pixel_reference.h"

namespace {

TEST(DarkenFill, AlphaToLevel) {
  const struct {
    int32_t alpha;
    int level;
  } cases[] = {{256, 16}, {1000, 16}, {248, 16}, {247, 15}, {128, 8}, {8, 1}, {7, 0},
               {0, 0},    {-1, 0},    {-9, 0},   {-100, 0}, {INT32_MIN, 0}, {INT32_MAX, 16}};
  // The cases fit rounding alpha / 16 to the nearest level and clamping to 0..16. For example, 7
  // gives 0, 8 gives 1, 247 gives 15 and 248 gives 16; INT32_MIN and INT32_MAX land on the ends.
  for (const auto& c : cases) EXPECT_EQ(DarkenFill(c.alpha).level(), c.level) << "alpha " << c.alpha;
}

TEST(DarkenFill, TableValues) {
  // White, one channel each, and a mixed pixel through chosen levels.
  const struct {
    uint16_t pixel;
    int level;
    uint16_t expected;
  } cases[] = {
      {0xFFFF, 0, 0x0000},  {0xFFFF, 1, 0x0861},  {0xFFFF, 2, 0x18E3},  {0xFFFF, 3, 0x3186},
      {0xFFFF, 4, 0x39E7},  {0xFFFF, 5, 0x4AA9},  {0xFFFF, 6, 0x630C},  {0xFFFF, 7, 0x738E},
      {0xFFFF, 8, 0x7BEF},  {0xFFFF, 9, 0x8CB1},  {0xFFFF, 10, 0x9D33}, {0xFFFF, 11, 0xA594},
      {0xFFFF, 12, 0xC618}, {0xFFFF, 13, 0xCE79}, {0xFFFF, 14, 0xE71C}, {0xFFFF, 15, 0xF79E},
      {0xFFFF, 16, 0xFFFF}, {0xF800, 8, 0x7800},  {0x07E0, 8, 0x03E0},  {0x001F, 8, 0x000F},
      {0x0000, 5, 0x0861},  {0x0000, 9, 0x0861},  {0x1234, 11, 0x11CE},
  };
  for (const auto& c : cases) {
    uint16_t p = c.pixel;
    fill_darken_565(&p, &p + 1, c.level);
    EXPECT_EQ(p, c.expected) << std::hex << c.pixel << " level " << std::dec << c.level;
    EXPECT_EQ(reference::darken(c.pixel, c.level), c.expected);
  }
}

// Every level on every pixel value, at every start alignment and span length
// up to a few vector widths, against the one-pixel formulas.
TEST(DarkenFill, MatchesReferenceOnAllPixelsAndAlignments) {
  // Pixel i sits at index i + 1, so the span starts one pixel into the buffer. The buffer is
  // refilled for each level because darkening works in place.
  std::vector<uint16_t> all(65536 + 8);
  for (int level = 0; level <= 16; ++level) {
    for (size_t i = 0; i < 65536; ++i) all[i + 1] = static_cast<uint16_t>(i);
    fill_darken_565(all.data() + 1, all.data() + 65537, level);
    for (size_t i = 0; i < 65536; ++i)
      ASSERT_EQ(all[i + 1], reference::darken(static_cast<uint16_t>(i), level)) << "level " << level << " p " << i;
  }
  reference::PixelSource source(7);
  for (int level = 0; level <= 16; ++level)
    for (size_t start = 0; start < 4; ++start)
      for (size_t n = 0; n < 40; ++n) {
        // The whole 48-pixel row is compared, so any write outside [start, start + n) fails,
        // including when n is 0.
        std::vector<uint16_t> pixels = source.row(48), expected = pixels;
        fill_darken_565(pixels.data() + start, pixels.data() + start + n, level);
        for (size_t i = start; i < start + n; ++i) expected[i] = reference::darken(expected[i], level);
        ASSERT_EQ(pixels, expected) << "level " << level << " start " << start << " n " << n;
      }
}

TEST(SolidFill, WritesExactlyTheSpanAtAnyAlignment) {
  for (size_t start = 0; start < 4; ++start)
    for (size_t n = 0; n < 20; ++n) {
      std::vector<uint16_t> pixels(24, 0x1111);
      // Color(255, 0, 255) must appear as 0xF81F inside the span, and the 0x1111 pixels around it
      // must stay.
      SolidFill fill(Color(255, 0, 255));
      fill.fill(pixels.data() + start, pixels.data() + start + n);
      for (size_t i = 0; i < pixels.size(); ++i)
        ASSERT_EQ(pixels[i], (i >= start && i < start + n) ? 0xF81F : 0x1111) << start << " " << n << " " << i;
    }
}

}  // namespace
