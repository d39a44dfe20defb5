// The picture converter's pixel coding, checked against the engine's own
// blitters: what it writes must come out of them as the colour it was drawn.
#include "pixel_coding.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

#include "gfx/alpha_level_blitter.h"

namespace {

// One row of the table: what is streamed on failure, the source colour and its alpha, the
// background_share and matte put into a fresh PixelCoding, and the 16-bit code code_pixel must
// return.
struct CodingCase {
  const char* what;
  uint8_t r, g, b, a;
  int32_t share;
  std::optional<uint32_t> matte;
  uint16_t expected;
};

// With share 50, alpha 0 and 4 both give kTransparentKey, while 64, 128 and 192 land on either the
// translucent or the opaque code. With share 0 the split is at 128, so 127 is transparent and 128
// opaque. The same alpha 64 codes differently under shares 50 and 75.
const CodingCase kCases[] = {
    {"opaque red", 255, 0, 0, 255, 50, std::nullopt, 0xF820},
    {"opaque magenta is not the key", 255, 0, 255, 255, 50, std::nullopt, 0xF83F},
    {"opaque black keeps its opacity bit", 0, 0, 0, 255, 50, std::nullopt, 0x0020},
    {"uncovered", 10, 20, 30, 0, 50, std::nullopt, kTransparentKey},
    {"anti-aliasing dust", 255, 255, 255, 4, 50, std::nullopt, kTransparentKey},
    {"half white, half background", 255, 255, 255, 128, 50, std::nullopt, 0x7BCF},
    {"a quarter covered rounds to translucent", 255, 255, 255, 64, 50, std::nullopt, 0x7BCF},
    {"three quarters covered rounds to opaque", 255, 255, 255, 192, 50, std::nullopt, 0xFFFF},
    {"three quarters white", 255, 255, 255, 191, 25, std::nullopt, 0xBDD7},
    {"a quarter white", 255, 255, 255, 64, 75, std::nullopt, 0x39C7},
    {"no translucency: under half is transparent", 255, 255, 255, 127, 0, std::nullopt, kTransparentKey},
    {"no translucency: half is opaque", 255, 255, 255, 128, 0, std::nullopt, 0xFFFF},
    {"half white over a black matte", 255, 255, 255, 128, 50, 0x000000, 0x8430},
    {"covered over a matte stays as drawn", 0, 0, 255, 255, 50, 0xFFFFFF, 0x003F},
    {"uncovered over a matte", 0, 0, 0, 0, 50, 0xFFFFFF, kTransparentKey},
};

TEST(PixelCoding, CodesEachCoverage) {
  for (const CodingCase& c : kCases) {
    // A new PixelCoding for each case, so no share or matte carries over from the row before.
    PixelCoding coding;
    coding.background_share = c.share;
    coding.matte = c.matte;
    EXPECT_EQ(code_pixel(c.r, c.g, c.b, c.a, coding), c.expected) << c.what << std::hex;
  }
}

// The shares used in this file are 0, 25, 50 and 75; 33 is none of them, and code_pixel must throw
// std::invalid_argument for it.
TEST(PixelCoding, RefusesAShareNoBlitterDraws) {
  PixelCoding coding;
  coding.background_share = 33;
  EXPECT_THROW(code_pixel(0, 0, 0, 128, coding), std::invalid_argument);
}

// The code is read as 5 bits of red at the top, 6 of green in the middle and 5 of blue at the
// bottom.
int32_t red(uint16_t p) { return p >> 11; }
int32_t green(uint16_t p) { return (p >> 5) & 0x3F; }
int32_t blue(uint16_t p) { return p & 0x1F; }

// A translucent pixel drawn by the blitter of its share over any background
// gives the colour at its coverage plus the background at the share, and no
// channel carries into the next.
TEST(PixelCoding, TranslucentPixelsBlendThroughTheMatchingBlitter) {
  const struct {
    int32_t share;
    int32_t alpha;  // the image element's "alpha" that draws it
  } levels[] = {{25, 64}, {50, 128}, {75, 192}};
  const uint32_t colours[] = {0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0x3D8BFF, 0x000000};
  const uint16_t backgrounds[] = {0xFFFF, 0x0000, 0xF800, 0x07E0, 0x001F, 0x8410};
  for (const auto& level : levels) {
    PixelCoding coding;
    coding.background_share = level.share;
    AlphaLevelBlitter blitter(level.alpha);
    // Coverage is the colour's part: 75, 50 or 25 percent. It is turned into an alpha by
    // truncating division, so 75 gives 191 and 50 gives 127.
    const int32_t coverage = 100 - level.share;
    for (uint32_t colour : colours) {
      const int32_t r = colour >> 16, g = (colour >> 8) & 0xFF, b = colour & 0xFF;
      const uint16_t source = code_pixel(r, g, b, static_cast<uint8_t>(coverage * 255 / 100), coding);
      // Stops this level at once if the coding marked the pixel opaque, since every later check
      // assumes a translucent source.
      ASSERT_EQ(source & kOpaqueBit, 0) << level.share;
      for (uint16_t background : backgrounds) {
        uint16_t target = background;
        blitter.copy(&target, &target + 1, &source, 0);
        const auto near = [&](int32_t got, int32_t c, int32_t bg, int32_t max) {
          // The expected channel is taken at the channel's own depth. For share 50, white over
          // white, red is 255*0.5*31/255 + 31*0.5 = 31, and any value within 31/15+0.5, about 2.6,
          // passes. The result must also not exceed the channel's maximum.
          const double ideal = c * coverage / 100.0 * max / 255.0 + bg * level.share / 100.0;
          return got <= max && std::abs(got - ideal) <= max / 15.0 + 0.5;
        };
        EXPECT_TRUE(near(red(target), r, red(background), 31)) << level.share << " " << std::hex << colour << " " << background;
        EXPECT_TRUE(near(green(target), g, green(background), 63)) << level.share << " " << std::hex << colour << " " << background;
        EXPECT_TRUE(near(blue(target), b, blue(background), 31)) << level.share << " " << std::hex << colour << " " << background;
      }
    }
  }
}

}  // namespace
