/*
 * Computes the background one pixel at a time from its screen position and size alone, so any
 * piece drawn separately matches the full frame. watermark_pixel blends a vertical gradient from
 * kTop to kBottom with a glow towards kAccent that fades exponentially with distance, then dithers
 * the result to 5-6-5 bits. draw_watermark maps each pixel of a clipped rectangle to its screen
 * position.
 */
#include "watermark.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

struct Rgb {
  double r, g, b;
};

constexpr Rgb kTop{0x1B, 0x24, 0x36};
constexpr Rgb kBottom{0x0E, 0x11, 0x17};
constexpr Rgb kAccent{0x3D, 0x8B, 0xFF};
constexpr double kGlowStrength = 0.22;

// 4 x 4 ordered dither, thresholds in 0..1.
constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

int quantise(double value, int levels, double threshold) {
  const double scaled = std::clamp(value, 0.0, 255.0) * (levels - 1) / 255.0;
  // With 32 levels, 100 scales to about 12.16 and becomes 13 where the threshold exceeds about
  // 0.84, otherwise 12.
  return std::min(static_cast<int>(scaled + threshold), levels - 1);
}

}  // namespace

uint16_t watermark_pixel(int32_t x, int32_t y, int32_t screen_width, int32_t screen_height) {
  const double height = std::max(screen_height, 1);
  const double width = std::max(screen_width, 1);
  const double t = std::clamp(y / height, 0.0, 1.0);
  Rgb c{kTop.r + (kBottom.r - kTop.r) * t, kTop.g + (kBottom.g - kTop.g) * t, kTop.b + (kBottom.b - kTop.b) * t};
  const double dx = (x - width * 0.85) / width;
  const double dy = (y + height * 0.05) / (width * 1.1);
  const double glow = kGlowStrength * std::exp(-(dx * dx + dy * dy) * 3.0);
  c = Rgb{c.r + (kAccent.r - c.r) * glow, c.g + (kAccent.g - c.g) * glow, c.b + (kAccent.b - c.b) * glow};
  // Each of the 16 cells gives a threshold from 1/32 to 31/32.
  const double threshold = (kBayer[y & 3][x & 3] + 0.5) / 16.0;
  return static_cast<uint16_t>(quantise(c.r, 32, threshold) << 11 | quantise(c.g, 64, threshold) << 5 |
                               quantise(c.b, 32, threshold));
}

void draw_watermark(const TodaySurface& surface, const TodayRect& rc, int32_t screen_x, int32_t screen_y,
                    int32_t screen_width, int32_t screen_height) {
  // A pitch must hold width two-byte pixels.
  if (!surface.pixels || surface.pitch < 2 * surface.width) return;
  const int32_t left = std::max(rc.left, 0);
  const int32_t top = std::max(rc.top, 0);
  const int32_t right = std::min(rc.right, surface.width);
  const int32_t bottom = std::min(rc.bottom, surface.height);
  for (int32_t y = top; y < bottom; ++y) {
    auto* row = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(surface.pixels) + static_cast<ptrdiff_t>(y) * surface.pitch);
    for (int32_t x = left; x < right; ++x) {
      row[x] = watermark_pixel(screen_x + x - rc.left, screen_y + y - rc.top, screen_width, screen_height);
    }
  }
}
