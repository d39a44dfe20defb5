// A skin colour: red, green, blue, alpha, converted to pixels by truncation.
#pragma once
#include <cstdint>

struct Color {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  uint8_t alpha = 255;

  constexpr Color() = default;
  constexpr Color(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) : red(r), green(g), blue(b), alpha(a) {}

  // RGB565, no rounding.
  constexpr uint16_t to_pixel() const {
    return static_cast<uint16_t>(((red & 0xF8) << 8) | ((green & 0xFC) << 3) | (blue >> 3));
  }
  // The native colour reference: red | green << 8 | blue << 16.
  constexpr uint32_t to_colorref() const { return red | (green << 8) | (uint32_t(blue) << 16); }

  friend constexpr bool operator==(Color a, Color b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
  }
};
