/*
 * Checks blit and blit_stretched by drawing a small numbered source into a fresh zero-filled
 * target and comparing the result with hand-worked pixels. Rectangles are cut to the clip box,
 * whose max is exclusive, and to the target. A source rectangle that reaches outside the source,
 * or an empty one, draws nothing at all. Stretched cases step in fixed point, with 1024 standing
 * for one source pixel.
 */
#include <gtest/gtest.h>

#include <vector>

#include "gfx/blit.h"
#include "gfx/blitters.h"
#include "gfx/pixel_buffer.h"

namespace {

// A one-row buffer with the given pixels.
std::unique_ptr<PixelBuffer> row_of(const std::vector<uint16_t>& pixels) {
  auto b = PixelBuffer::create({static_cast<int32_t>(pixels.size()), 1});
  std::copy(pixels.begin(), pixels.end(), b->row(0));
  return b;
}

// Copies row 0 into a vector so a whole row is compared, and printed on failure, in one check.
std::vector<uint16_t> first_row(const PixelBuffer& b) { return {b.row(0), b.row(0) + b.width()}; }

TEST(Blit, ClipsAndRejectsSourceRectanglesOutsideTheSource) {
  auto source = row_of({1, 2, 3, 4});
  // With dx -2, source pixels 1 and 2 fall left of x 0, so 3 and 4 land at 0 and 1. With sx 1 and
  // w 4 the rectangle ends at 5, past the 4-wide source, so that case draws nothing rather than
  // three pixels.
  const struct {
    int32_t dx, w, sx;
    Point clip_min, clip_max;
    std::vector<uint16_t> expected;
  } cases[] = {
      {0, 4, 0, {0, 0}, {6, 1}, {1, 2, 3, 4, 0, 0}},
      {-2, 4, 0, {0, 0}, {6, 1}, {3, 4, 0, 0, 0, 0}},
      {1, 3, 1, {2, 0}, {4, 1}, {0, 0, 3, 4, 0, 0}},
      {4, 4, 0, {0, 0}, {100, 100}, {0, 0, 0, 0, 1, 2}},  // clip wider than the target
      {0, 4, 1, {0, 0}, {6, 1}, {0, 0, 0, 0, 0, 0}},      // source rectangle past the source
      {0, 2, -1, {0, 0}, {6, 1}, {0, 0, 0, 0, 0, 0}},
      {0, 0, 0, {0, 0}, {6, 1}, {0, 0, 0, 0, 0, 0}},
      {INT32_MIN, 4, 0, {0, 0}, {6, 1}, {0, 0, 0, 0, 0, 0}},
      {INT32_MAX, 4, 0, {0, 0}, {6, 1}, {0, 0, 0, 0, 0, 0}},
  };
  CopyBlitter copy;
  for (const auto& c : cases) {
    auto target = PixelBuffer::create({6, 1});
    blit(*target, c.dx, 0, c.w, 1, *source, c.sx, 0, c.clip_min, c.clip_max, copy);
    EXPECT_EQ(first_row(*target), c.expected) << "dx " << c.dx << " sx " << c.sx;
  }
}

TEST(Blit, RowsAreClippedVertically) {
  auto source = PixelBuffer::create({1, 4});
  for (int32_t y = 0; y < 4; ++y) source->row(y)[0] = static_cast<uint16_t>(y + 1);
  auto target = PixelBuffer::create({1, 4});
  CopyBlitter copy;
  // Target row -1 takes source row 0 and is cut off, so rows 0 and 1 get 2 and 3. Row 2 lies at
  // the exclusive clip max and keeps 0.
  blit(*target, 0, -1, 1, 4, *source, 0, 0, {0, 0}, {1, 2}, copy);
  EXPECT_EQ(target->row(0)[0], 2);
  EXPECT_EQ(target->row(1)[0], 3);
  EXPECT_EQ(target->row(2)[0], 0);
}

TEST(BlitStretched, FixedPointSteps) {
  auto source = row_of({1, 2, 3, 4});
  // The step is sw × 1024 / dw, which is 512 for 4 pixels over 8. A left clip of n pixels starts
  // sampling at n × step. Shrinking 4 into 2 steps by 2048, so it samples pixels 0 and 2.
  const struct {
    int32_t dx, dw, sx, sw;
    Point clip_min;
    std::vector<uint16_t> expected;
  } cases[] = {
      {0, 8, 0, 4, {0, 0}, {1, 1, 2, 2, 3, 3, 4, 4}},
      {-3, 8, 0, 4, {0, 0}, {2, 3, 3, 4, 4, 0, 0, 0}},  // x starts at 3 × 512
      {0, 8, 0, 4, {3, 0}, {0, 0, 0, 2, 3, 3, 4, 4}},
      {0, 7, 0, 3, {0, 0}, {1, 1, 1, 2, 2, 3, 3, 0}},   // step 3072 / 7 = 438
      {1, 2, 0, 4, {0, 0}, {0, 1, 3, 0, 0, 0, 0, 0}},   // shrinking
      {0, 8, 4, 0, {0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}},   // empty source: nothing
      {0, 8, 1, 4, {0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}},
      {0, 0, 0, 4, {0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    auto target = PixelBuffer::create({8, 1});
    KeyedBlitter keyed;
    blit_stretched(*target, c.dx, 0, c.dw, 1, *source, c.sx, 0, c.sw, 1, c.clip_min, {8, 1}, keyed);
    EXPECT_EQ(first_row(*target), c.expected) << "dx " << c.dx << " dw " << c.dw << " sw " << c.sw;
  }
}

TEST(BlitStretched, RowsFollowTheVerticalStep) {
  auto source = PixelBuffer::create({1, 3});
  for (int32_t y = 0; y < 3; ++y) source->row(y)[0] = static_cast<uint16_t>(y + 1);
  auto target = PixelBuffer::create({1, 6});
  CopyBlitter copy;
  blit_stretched(*target, 0, -2, 1, 8, *source, 0, 0, 1, 3, {0, 0}, {1, 6}, copy);
  // ys = 3072 / 8 = 384; rows from y = 2 × 384.
  const uint16_t expected[] = {1, 2, 2, 2, 3, 3};
  for (int32_t y = 0; y < 6; ++y) EXPECT_EQ(target->row(y)[0], expected[y]) << y;
}

}  // namespace
