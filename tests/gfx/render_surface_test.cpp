/*
 * Exercises RenderSurface, which owns or borrows a PixelBuffer of 16-bit pixels and keeps a clip
 * rectangle that ClipScope objects narrow and restore in nested order. Fills, blits and stretched
 * blits all respect that clip. A static counter tracks the pixels of owned buffers. The tests
 * check sizes, pitch rounding, clipping and overflow at the edges, and that recreating under an
 * active clip ends the process.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "gfx/blitters.h"
#include "gfx/clip_scope.h"
#include "gfx/darken_fill.h"
#include "gfx/pixel_buffer.h"
#include "gfx/render_surface.h"

namespace {

uint16_t at(const RenderSurface& s, int32_t x, int32_t y) { return s.buffer()->row(y)[x]; }

// Rows of the surface as text: '.' for 0, '#' for anything else.
std::vector<std::string> picture_of(const RenderSurface& s) {
  std::vector<std::string> rows;
  for (int32_t y = 0; y < s.size().y; ++y) {
    std::string row;
    for (int32_t x = 0; x < s.size().x; ++x) row += at(s, x, y) ? '#' : '.';
    rows.push_back(row);
  }
  return rows;
}

TEST(RenderSurface, RecreateAndPixelCounter) {
  // pixel_count is shared by every surface in the process, so each check is relative to this
  // reading.
  const int64_t before = RenderSurface::pixel_count();
  RenderSurface empty;
  EXPECT_EQ(empty.size(), Point());
  // Recreating an empty surface to a non-positive size changes nothing and returns false.
  EXPECT_FALSE(empty.recreate({0, 0}));
  EXPECT_FALSE(empty.recreate({-3, -3}));
  {
    RenderSurface s({10, 3});
    EXPECT_EQ(s.size(), Point(10, 3));
    EXPECT_EQ(s.clip_max(), Point(10, 3));
    // Pitch is in bytes, rounded up to a multiple of four: 10 pixels × 2 = 20 is already aligned.
    EXPECT_EQ(s.buffer()->pitch(), 20);
    EXPECT_EQ(RenderSurface::pixel_count(), before + 30);
    s.fill({0, 0}, {10, 3}, Color(255, 255, 255));
    EXPECT_FALSE(s.recreate({10, 3}));  // same size keeps the pixels
    EXPECT_EQ(at(s, 9, 2), 0xFFFF);
    EXPECT_TRUE(s.recreate({5, 5}));
    EXPECT_EQ(s.buffer()->pitch(), 12);  // (2 × 5 + 3) & ~3
    EXPECT_EQ(RenderSurface::pixel_count(), before + 25);
    EXPECT_TRUE(s.recreate({0, 0}));     // how snapshots are freed
    EXPECT_EQ(s.size(), Point());
    EXPECT_TRUE(s.owns_buffer());
    EXPECT_FALSE(s.recreate({0, 0}));
    EXPECT_EQ(RenderSurface::pixel_count(), before);
    s.recreate({4, 4});
    RenderSurface moved(std::move(s));
    EXPECT_EQ(moved.size(), Point(4, 4));
    // The move leaves the source empty and the counter unchanged, since the 16 pixels now belong
    // to moved.
    EXPECT_EQ(s.size(), Point());
    EXPECT_EQ(RenderSurface::pixel_count(), before + 16);
  }
  EXPECT_EQ(RenderSurface::pixel_count(), before);
}

TEST(RenderSurface, BorrowsABuffer) {
  std::vector<uint16_t> pixels(3 * 8, 0);
  // A pitch of 16 bytes gives 8 pixel slots per row for 5 visible pixels, so row 1 starts at index
  // 8 and index 13 is padding.
  PixelBuffer buffer(5, 3, 16, pixels.data());
  const int64_t before = RenderSurface::pixel_count();
  RenderSurface s(buffer);
  EXPECT_EQ(RenderSurface::pixel_count(), before);
  EXPECT_FALSE(s.owns_buffer());
  EXPECT_EQ(s.clip_max(), Point(5, 3));
  s.fill({-2, 1}, {100, 1}, Color(0, 0, 8));
  // Blue 8 on the 8-bit scale lands as 1 in the 5-bit blue field, and the fill is clipped to x
  // 0..4 of row 1, indices 8..12.
  EXPECT_EQ(pixels[8], 1);
  EXPECT_EQ(pixels[12], 1);
  EXPECT_EQ(pixels[13], 0);  // row padding untouched
}

TEST(RenderSurface, FillIsClipped) {
  const struct {
    Point pos, size;
    std::vector<std::string> expected;
  } cases[] = {
      {{-1, -1}, {3, 2}, {"##....", "......", "......", "......"}},
      {{1, 1}, {1, 1}, {"......", ".#....", "......", "......"}},  // one unaligned pixel
      {{4, 2}, {10, 10}, {"......", "......", "....##", "....##"}},
      {{6, 0}, {2, 2}, {"......", "......", "......", "......"}},
      {{0, 0}, {0, 4}, {"......", "......", "......", "......"}},
      {{0, 0}, {6, -1}, {"......", "......", "......", "......"}},
      {{-5, 1}, {100, 2}, {"......", "######", "######", "......"}},  // whole rows: one span
  };
  for (const auto& c : cases) {
    // Width 6 gives pitch 12, exactly 6 pixels, so rows have no padding and a full-width fill can
    // cover several rows at once.
    RenderSurface s({6, 4});
    s.fill(c.pos, c.size, Color(255, 0, 0));
    EXPECT_EQ(picture_of(s), c.expected) << c.pos.x << "," << c.pos.y;
  }
}

TEST(RenderSurface, FillStartingLeftOfTheClipIsShortened) {
  RenderSurface s({8, 1});
  ClipScope clip(s, {3, 0}, {3, 1});
  s.fill({1, 0}, {4, 1}, Color(255, 255, 255));  // covers 1..4, clip 3..5
  EXPECT_EQ(picture_of(s), std::vector<std::string>{"...##..."});
}

TEST(RenderSurface, WholeRowsWithPaddingAreFilledRowByRow) {
  RenderSurface s({5, 3});  // pitch 12: one padding pixel per row
  s.buffer()->row(0)[5] = 0x1234;
  s.fill({0, 0}, {5, 3}, Color(255, 255, 255));
  EXPECT_EQ(s.buffer()->row(0)[5], 0x1234);
  EXPECT_EQ(s.buffer()->row(2)[4], 0xFFFF);
}

TEST(RenderSurface, DarkenFill) {
  RenderSurface s({3, 1});
  s.fill({0, 0}, {3, 1}, Color(255, 255, 255));
  DarkenFill half(128);
  s.fill({1, 0}, {2, 1}, half);
  EXPECT_EQ(at(s, 0, 0), 0xFFFF);
  EXPECT_EQ(at(s, 1, 0), 0x7BEF);
  DarkenFill same(256);
  s.fill({0, 0}, {3, 1}, same);
  EXPECT_EQ(at(s, 0, 0), 0xFFFF);
}

TEST(ClipScope, NestsIntersectsAndRestores) {
  RenderSurface s({20, 10});
  {
    ClipScope outer(s, {2, 3}, {10, 5});
    EXPECT_EQ(s.clip_min(), Point(2, 3));
    EXPECT_EQ(s.clip_max(), Point(12, 8));
    {
      ClipScope inner(s, {8, -5}, {100, 10});
      // The inner rectangle ends at (108, 5); intersected with the outer clip it gives min (8, 3)
      // and max (12, 5).
      EXPECT_EQ(s.clip_min(), Point(8, 3));
      EXPECT_EQ(s.clip_max(), Point(12, 5));
      EXPECT_EQ(s.clip_depth(), 2u);
      {
        ClipScope miss(s, {0, 0}, {3, 3});
        // (0,0)-(3,3) misses (8,3)-(12,5) entirely, so the clip collapses to an empty rectangle
        // and the fill and both blits below draw nothing.
        EXPECT_EQ(s.clip_max(), s.clip_min());
        s.fill({0, 0}, {20, 10}, Color(255, 255, 255));
        CopyBlitter copy;
        RenderSurface white({20, 10});
        white.fill({0, 0}, {20, 10}, Color(255, 255, 255));
        white.draw_to(s, {0, 0}, copy);
        white.draw_to_stretched(s, {0, 0}, {40, 20}, copy);
      }
      EXPECT_EQ(s.clip_min(), Point(8, 3));
    }
    EXPECT_EQ(s.clip_max(), Point(12, 8));
  }
  EXPECT_EQ(s.clip_min(), Point(0, 0));
  EXPECT_EQ(s.clip_max(), Point(20, 10));
  EXPECT_EQ(s.clip_depth(), 0u);
  for (const auto& row : picture_of(s)) EXPECT_EQ(row, std::string(20, '.'));
}

TEST(ClipScope, HugeRectanglesDoNotOverflow) {
  RenderSurface s({4, 4});
  // Adding these positions and sizes as int32 would overflow; the clip must still come out empty.
  ClipScope clip(s, {INT32_MAX - 1, INT32_MIN}, {INT32_MAX, INT32_MAX});
  EXPECT_EQ(s.clip_max(), s.clip_min());
  s.fill({INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MAX}, Color(255, 255, 255));
}

TEST(RenderSurfaceDeathTest, RecreateUnderAClipEndsTheProcess) {
  // The threadsafe style runs the test binary again for the child, so the death test starts from a
  // fresh process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        RenderSurface s({4, 4});
        ClipScope clip(s, {0, 0}, {2, 2});
        s.recreate({8, 8});
        std::_Exit(77);  // not reached
      },
      [](int status) { return !(WIFEXITED(status) && WEXITSTATUS(status) == 77); }, "");
}

}  // namespace
