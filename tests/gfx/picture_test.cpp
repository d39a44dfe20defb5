#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "gfx/alpha_level_blitter.h"
#include "gfx/blitters.h"
#include "gfx/clip_scope.h"
#include "gfx/nine_slice.h"
#include "gfx/picture.h"
#include "gfx/render_surface.h"
#include "pixel_reference.h"

namespace {

// A picture of the given rows of pixels; region and bands default to the whole.
Picture picture_of(const std::vector<std::vector<uint16_t>>& rows) {
  auto buffer = PixelBuffer::create({static_cast<int32_t>(rows[0].size()), static_cast<int32_t>(rows.size())});
  for (size_t y = 0; y < rows.size(); ++y) std::copy(rows[y].begin(), rows[y].end(), buffer->row(int32_t(y)));
  return Picture::from_buffer(std::move(buffer));
}

std::vector<uint16_t> row_of(const RenderSurface& s, int32_t y) {
  return {s.buffer()->row(y), s.buffer()->row(y) + s.size().x};
}

TEST(PlanAxis, SharedLengthWhenShorterThanHeadAndTail) {
  // Head 4, middle 2, tail 4 drawn into 6: head 3, one middle pixel, tail 2.
  const AxisPlan plan = plan_axis(0, 6, 0, 4, 6, 10, 0, 6);
  EXPECT_EQ(plan.head_len, 3);
  EXPECT_EQ(plan.mid_len, 1);
  EXPECT_EQ(plan.tail_len, 2);
  EXPECT_EQ(plan.tail_src, 8);
  EXPECT_EQ(plan.len, 6);
}

TEST(PlanAxis, Clipping) {
  const struct {
    int32_t p, n, a, b, c, d, lo, hi;
    AxisPlan expected;  // dst, len, head_src, head_len, tail_src, tail_len, phase, mid_len
  } cases[] = {
      // The first 7 columns cut off: the middle (period 2) starts at phase 1.
      {0, 20, 0, 4, 6, 10, 7, 20, {7, 13, 0, 0, 6, 4, 1, 9}},
      // Cut inside the head.
      {0, 20, 0, 4, 6, 10, 2, 20, {2, 18, 2, 2, 6, 4, 0, 12}},
      // Cut into the tail.
      {0, 20, 0, 4, 6, 10, 18, 20, {18, 2, 0, 0, 8, 2, 0, 0}},
      // End cut inside the tail, the middle, the head.
      {0, 20, 0, 4, 6, 10, 0, 18, {0, 18, 0, 4, 6, 2, 0, 12}},
      {0, 20, 0, 4, 6, 10, 0, 10, {0, 10, 0, 4, 6, 0, 0, 6}},
      {0, 20, 0, 4, 6, 10, 0, 3, {0, 3, 0, 3, 6, 0, 0, 0}},
      // Region offset inside its bitmap; both ends cut.
      {-5, 20, 10, 14, 17, 20, 0, 12, {0, 12, 10, 0, 17, 0, 1, 12}},
      // No middle band: the plan keeps phase 0.
      {0, 10, 0, 3, 3, 6, 5, 10, {5, 5, 0, 0, 3, 3, 0, 2}},
  };
  for (const auto& c : cases) {
    const AxisPlan got = plan_axis(c.p, c.n, c.a, c.b, c.c, c.d, c.lo, c.hi);
    const AxisPlan& e = c.expected;
    EXPECT_EQ(std::vector<int32_t>({got.dst, got.len, got.head_src, got.head_len, got.tail_src, got.tail_len,
                                    got.phase, got.mid_len}),
              std::vector<int32_t>({e.dst, e.len, e.head_src, e.head_len, e.tail_src, e.tail_len, e.phase, e.mid_len}))
        << "p " << c.p << " lo " << c.lo << " hi " << c.hi;
  }
}

TEST(Picture, NineSliceAlongOneAxis) {
  Picture p = picture_of({{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}});
  p.b = {4, 0};
  p.c = {6, 1};
  const struct {
    int32_t width, clip_left;
    std::vector<uint16_t> expected;
  } cases[] = {
      {6, 0, {1, 2, 3, 5, 9, 10}},
      {14, 0, {1, 2, 3, 4, 5, 6, 5, 6, 5, 6, 7, 8, 9, 10}},
      {14, 7, {0, 0, 0, 0, 0, 0, 0, 6, 5, 6, 7, 8, 9, 10}},
      {1, 0, {5}},  // one pixel: all middle
  };
  CopyBlitter copy;
  for (const auto& c : cases) {
    RenderSurface s({c.width, 1});
    ClipScope clip(s, {c.clip_left, 0}, {100, 1});
    p.draw(s, {0, 0}, {c.width, 1}, copy);
    EXPECT_EQ(row_of(s, 0), c.expected) << c.width << " " << c.clip_left;
  }
}

// A picture 1..6 with b = c: drawn no longer than head + tail, the one middle
// pixel is column b (the first of the tail); drawn longer, the pixel beside
// the seam repeats.
TEST(Picture, EmptyMiddleBand) {
  const struct {
    int32_t b, width, clip_left;
    std::vector<uint16_t> expected;
  } cases[] = {
      {3, 6, 0, {1, 2, 3, 4, 5, 6}},  // its own width: the picture as it is
      {3, 5, 0, {1, 2, 4, 5, 6}},
      {3, 4, 0, {1, 2, 4, 6}},
      {3, 6, 3, {0, 0, 0, 4, 5, 6}},  // clipped up to the middle pixel
      {3, 10, 0, {1, 2, 3, 3, 3, 3, 3, 4, 5, 6}},
      {3, 10, 5, {0, 0, 0, 0, 0, 3, 3, 4, 5, 6}},  // clipped inside the middle
      {0, 10, 0, {1, 1, 1, 1, 1, 1, 1, 1, 2, 3}},  // no head: first pixel of the tail
      {6, 10, 0, {1, 2, 3, 4, 5, 6, 6, 6, 6, 6}},  // no tail: last pixel of the head
      {6, 4, 0, {1, 2, 3, 6}},                     // no tail, shared: column b lies outside
  };
  CopyBlitter copy;
  for (const auto& c : cases) {
    Picture p = picture_of({{1, 2, 3, 4, 5, 6}});
    p.b = {c.b, 0};
    p.c = {c.b, 1};
    p.d = {c.b == 0 ? 3 : 6, 1};
    RenderSurface s({c.width, 1});
    ClipScope clip(s, {c.clip_left, 0}, {c.width, 1});
    p.draw(s, {0, 0}, {c.width, 1}, copy);
    EXPECT_EQ(row_of(s, 0), c.expected) << "b " << c.b << " width " << c.width << " clip " << c.clip_left;
  }
}

TEST(Picture, ShiftDrawsEachBitmapPixelAsTwoByTwo) {
  Picture p = picture_of({{1, 2}, {3, 4}});
  p.shift = 1;
  p.c = p.d = {4, 4};
  RenderSurface s({6, 6});
  CopyBlitter copy;
  p.draw(s, {0, 0}, {6, 6}, copy);
  EXPECT_EQ(row_of(s, 0), std::vector<uint16_t>({1, 1, 2, 2, 1, 1}));
  EXPECT_EQ(row_of(s, 1), std::vector<uint16_t>({1, 1, 2, 2, 1, 1}));
  EXPECT_EQ(row_of(s, 2), std::vector<uint16_t>({3, 3, 4, 4, 3, 3}));
  EXPECT_EQ(row_of(s, 4), std::vector<uint16_t>({1, 1, 2, 2, 1, 1}));
}

TEST(Picture, GeometryOutsideTheBitmapDrawsNothing) {
  const struct {
    Point a, b, c, d;
    uint32_t shift;
    bool valid;
  } cases[] = {
      {{0, 0}, {0, 0}, {4, 2}, {4, 2}, 0, true},   {{0, 0}, {0, 0}, {8, 4}, {8, 4}, 1, true},
      {{0, 0}, {0, 0}, {5, 2}, {5, 2}, 0, false},  {{0, 0}, {0, 0}, {9, 4}, {9, 4}, 1, false},
      {{-1, 0}, {0, 0}, {4, 2}, {4, 2}, 0, false}, {{0, 0}, {3, 0}, {2, 2}, {4, 2}, 0, false},
      {{2, 0}, {1, 0}, {4, 2}, {4, 2}, 0, false},  {{0, 0}, {0, 0}, {4, 2}, {3, 2}, 0, false},
      {{1, 1}, {1, 1}, {1, 1}, {1, 1}, 0, true},   {{0, 0}, {0, 0}, {4, 2}, {4, 2}, 40, false},
  };
  for (const auto& c : cases) {
    Picture p = picture_of({{1, 2, 3, 4}, {5, 6, 7, 8}});
    p.a = c.a;
    p.b = c.b;
    p.c = c.c;
    p.d = c.d;
    p.shift = c.shift;
    EXPECT_EQ(p.geometry_valid(), c.valid) << c.d.x << " " << c.shift;
    if (c.valid) continue;
    RenderSurface s({8, 8});
    CopyBlitter copy;
    p.draw(s, {0, 0}, {8, 8}, copy);
    EXPECT_EQ(row_of(s, 0), std::vector<uint16_t>(8, 0));
  }
}

TEST(Picture, HandlesShareTheRepresentation) {
  Picture empty;
  EXPECT_TRUE(empty.empty());
  EXPECT_EQ(empty.size(), Point());
  EXPECT_EQ(Picture().rep(), empty.rep());
  std::weak_ptr<const PictureRep> watch;
  {
    Picture p = picture_of({{1, 2, 3}});
    EXPECT_EQ(p.size(), Point(3, 1));
    EXPECT_EQ(p.rep()->name(), u"");
    watch = p.rep();
    Picture copy = p;
    copy.a = {1, 0};
    EXPECT_EQ(copy.size(), Point(2, 1));
    EXPECT_EQ(copy.rep(), p.rep());
    p = Picture();
    EXPECT_FALSE(watch.expired());
  }
  EXPECT_TRUE(watch.expired());
}

// Nine-slice drawing with the fast blitters (runs, expanded tiles) against the
// literal per-pixel operations, for random regions, bands, rectangles, clips.
TEST(Picture, RandomDrawsMatchTheReferenceBlitter) {
  reference::PixelSource pixels(4242);
  const struct {
    std::function<std::unique_ptr<Blitter>()> make;
    reference::Rule rule;
  } kinds[] = {
      {[] { return std::make_unique<CopyBlitter>(); }, reference::Rule::copy},
      {[] { return std::make_unique<KeyedBlitter>(); }, reference::Rule::keyed},
      {[] { return std::make_unique<AlphaLevelBlitter>(130); }, reference::Rule::translucent50},
      {[] { return std::make_unique<OpaqueOnlyBlitter>(); }, reference::Rule::opaque_only},
  };
  for (int round = 0; round < 400; ++round) {
    pixels.set_long_runs(round % 2 == 0);
    const int32_t bw = 1 + pixels.below(round % 2 == 0 ? 400 : 150), bh = 1 + pixels.below(12);
    Picture p = Picture::from_buffer(pixels.buffer(bw, bh));
    p.shift = static_cast<uint32_t>(pixels.below(2));
    auto axis = [&](int32_t extent, int32_t& a, int32_t& b, int32_t& c, int32_t& d) {
      const int32_t scaled = extent << p.shift;
      int32_t v[4];
      for (int32_t& x : v) x = pixels.below(scaled + 1);
      std::sort(v, v + 4);
      if (pixels.below(4) == 0) v[2] = v[1];  // empty middle band
      a = v[0], b = v[1], c = v[2], d = v[3];
    };
    axis(bw, p.a.x, p.b.x, p.c.x, p.d.x);
    axis(bh, p.a.y, p.b.y, p.c.y, p.d.y);
    ASSERT_TRUE(p.geometry_valid());
    const Point pos(pixels.below(80) - 40, pixels.below(20) - 10);
    const Point size(pixels.below(600), pixels.below(40));
    const Point clip_pos(pixels.below(100), pixels.below(10)), clip_size(pixels.below(500), pixels.below(30));
    const auto& kind = kinds[pixels.below(4)];
    auto background = pixels.buffer(520, 30);
    RenderSurface fast({520, 30}), slow({520, 30});
    for (RenderSurface* s : {&fast, &slow})
      for (int32_t y = 0; y < 30; ++y) std::copy(background->row(y), background->row(y) + 520, s->buffer()->row(y));
    auto fast_blitter = kind.make();
    reference::ReferenceBlitter slow_blitter(kind.rule);
    {
      ClipScope a(fast, clip_pos, clip_size);
      ClipScope b(slow, clip_pos, clip_size);
      p.draw(fast, pos, size, *fast_blitter);
      p.draw(slow, pos, size, slow_blitter);
    }
    ASSERT_EQ(reference::pixels_of(*fast.buffer()), reference::pixels_of(*slow.buffer())) << "round " << round;
  }
}

}  // namespace
