/*
 * Clips a source rectangle against the target's clip rectangle and buffer, then hands each visible
 * row to a Blitter, either pixel for pixel or scaled with 22.10 fixed-point steps. Both functions
 * draw nothing when the source rectangle is empty or leaves the source buffer. Clipping at the
 * left or top moves the source start forward by the same amount, so the visible part stays where
 * it was.
 */
#include "gfx/blit.h"

#include <algorithm>

#include "gfx/blitter.h"
#include "gfx/pixel_buffer.h"

namespace {

// The clip limits of a target: the clip rectangle, within the buffer.
struct Limits {
  int64_t left, top, right, bottom;
};

Limits limits_of(const PixelBuffer& target, Point clip_min, Point clip_max) {
  return {std::max<int64_t>(clip_min.x, 0), std::max<int64_t>(clip_min.y, 0),
          std::min<int64_t>(clip_max.x, target.width()), std::min<int64_t>(clip_max.y, target.height())};
}

// Largest source extent whose 22.10 coordinates still fit 32 bits.
constexpr int64_t kFixedLimit = int64_t{1} << 21;

}  // namespace

void blit(PixelBuffer& target, int32_t dx, int32_t dy, int32_t w, int32_t h, const PixelBuffer& source, int32_t sx,
          int32_t sy, Point clip_min, Point clip_max, Blitter& blitter) {
  // The bounds are checked in 64 bits, so sx + w cannot overflow int32.
  if (w < 1 || h < 1 || sx < 0 || sy < 0 || int64_t{sx} + w > source.width() || int64_t{sy} + h > source.height())
    return;
  const Limits lim = limits_of(target, clip_min, clip_max);
  int64_t x = dx, y = dy, width = w, height = h, src_x = sx, src_y = sy;
  // With dx = -3 and a left limit of 0, for example, 3 columns are dropped and the source starts 3
  // pixels further right.
  if (x < lim.left) {
    width -= lim.left - x;
    src_x += lim.left - x;
    x = lim.left;
  }
  if (y < lim.top) {
    height -= lim.top - y;
    src_y += lim.top - y;
    y = lim.top;
  }
  // Clipping at the right or bottom only shortens the run; the source start stays the same.
  width = std::min(lim.right - x, width);
  height = std::min(lim.bottom - y, height);
  if (width < 1 || height < 1) return;
  for (int64_t r = 0; r < height; ++r) {
    const auto row = static_cast<int32_t>(src_y + r);
    uint16_t* dst = target.row(static_cast<int32_t>(y + r)) + x;
    blitter.copy(dst, dst + width, source.row(row) + src_x, row);
  }
}

void blit_stretched(PixelBuffer& target, int32_t dx, int32_t dy, int32_t dw, int32_t dh, const PixelBuffer& source,
                    int32_t sx, int32_t sy, int32_t sw, int32_t sh, Point clip_min, Point clip_max,
                    Blitter& blitter) {
  // An empty source rectangle would have every pixel read the column just
  // past it, so it draws nothing.
  if (dw < 1 || dh < 1 || sx < 0 || sy < 0 || sw < 1 || sh < 1 || int64_t{sx} + sw > source.width() ||
      int64_t{sy} + sh > source.height())
    return;
  // Keeping source coordinates below 2^21 lets fx and the step keep their 22.10 value when they
  // are passed as uint32_t.
  if (int64_t{sx} + sw >= kFixedLimit || int64_t{sy} + sh >= kFixedLimit) return;
  const Limits lim = limits_of(target, clip_min, clip_max);
  // Source pixels per target pixel in 22.10: a 100-wide source drawn 200 wide gives 102400 / 200 =
  // 512, half a pixel per step.
  const int64_t xs = (int64_t{sw} << 10) / dw;
  const int64_t ys = (int64_t{sh} << 10) / dh;
  int64_t fx = int64_t{sx} << 10, fy = int64_t{sy} << 10;
  int64_t x = dx, y = dy, width = dw, height = dh;
  if (x < lim.left) {
    width -= lim.left - x;
    // Skips the clipped columns by moving the source position forward one step for each of them.
    fx += (lim.left - x) * xs;
    x = lim.left;
  }
  if (y < lim.top) {
    height -= lim.top - y;
    fy += (lim.top - y) * ys;
    y = lim.top;
  }
  width = std::min(lim.right - x, width);
  height = std::min(lim.bottom - y, height);
  if (width < 1 || height < 1) return;
  for (int64_t r = 0; r < height; ++r, fy += ys) {
    // The integer part of fy picks the source row; fy moves forward by ys for each target row.
    const auto row = static_cast<int32_t>(fy >> 10);
    uint16_t* dst = target.row(static_cast<int32_t>(y + r)) + x;
    blitter.stretch(dst, dst + width, source.row(row), static_cast<uint32_t>(fx), static_cast<uint32_t>(xs), row);
  }
}
