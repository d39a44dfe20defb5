/*
 * Tests the show and hide animations that draw between an old and a new snapshot surface: scale,
 * pop, four slides and flip, all made by name through make_animation. Each is started with the old
 * snapshot, a direction of 1 to show or -1 to hide, and the new snapshot. advance moves progress
 * toward 1 or 0 at the kind's speed and frees both snapshots at the end, while set_progress fixes
 * it for drawing. The drawing tests paint distinct values for old, new and background, then check
 * which one shows where and that nothing lands outside the 20 × 20 rectangle.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/blitters.h"
#include "gfx/flip_animation.h"
#include "gfx/pop_animation.h"
#include "gfx/scale_animation.h"
#include "gfx/slide_animation.h"
#include "gfx/visibility_animation.h"

namespace {

constexpr uint16_t kOld = 0x1111, kNew = 0x2222, kBack = 0x0F0F;
constexpr int32_t kSide = 20;
const Point kPos(5, 5);

RenderSurface filled(Point size, uint16_t pixel) {
  RenderSurface s(size);
  for (int32_t y = 0; y < size.y; ++y) std::fill(s.buffer()->row(y), s.buffer()->row(y) + size.x, pixel);
  return s;
}

// Draws the animation at a fixed progress onto a 30 × 30 background at (5, 5).
RenderSurface drawn_at(VisibilityAnimation& animation, double progress, RenderSurface to = filled({kSide, kSide}, kNew)) {
  // The old snapshot is always a plain kOld face; the new one comes from the caller or defaults to
  // plain kNew.
  animation.start(filled({kSide, kSide}, kOld), 1, std::move(to));
  animation.set_progress(progress);
  RenderSurface target = filled({30, 30}, kBack);
  animation.draw(target, kPos);
  return target;
}

// A face with one value per row (base + row), so that its orientation shows.
RenderSurface rows_from(uint16_t base) {
  RenderSurface s({kSide, kSide});
  // Row y holds base + y, so an upside-down or squashed face shows in the values read back.
  for (int32_t y = 0; y < kSide; ++y) std::fill(s.buffer()->row(y), s.buffer()->row(y) + kSide, uint16_t(base + y));
  return s;
}

// The pixel at (x, y) relative to the animation's place.
uint16_t at(const RenderSurface& s, int32_t x, int32_t y) { return s.buffer()->row(kPos.y + y)[kPos.x + x]; }

TEST(VisibilityAnimation, MadeByName) {
  const struct {
    std::u16string name;
    double speed;
  } cases[] = {{u"scale", 1.0}, {u"pop", 0.5}, {u"right", 1.0}, {u"bottom", 1.0},
               {u"left", 1.0},  {u"top", 1.0}, {u"flip", 0.5}};
  for (const auto& c : cases) {
    auto animation = make_animation(c.name);
    ASSERT_NE(animation, nullptr);
    // Pop and flip run at half the speed of the others.
    EXPECT_EQ(animation->speed(), c.speed);
    EXPECT_FALSE(animation->running());
  }
  EXPECT_NE(dynamic_cast<PopAnimation*>(make_animation(u"pop").get()), nullptr);
  EXPECT_EQ(dynamic_cast<SlideAnimation&>(*make_animation(u"top")).side(), SlideAnimation::Side::top);
  // Names must match exactly: different case, a trailing blank or an empty name gives null.
  for (const char16_t* other : {u"", u"Scale", u"fade", u"flip "}) EXPECT_EQ(make_animation(other), nullptr);
}

TEST(VisibilityAnimation, AdvanceRunsToTheEndAndReleasesSnapshots) {
  const int64_t pixels_before = RenderSurface::pixel_count();
  ScaleAnimation scale;
  scale.start(filled({4, 4}, kOld), 1, filled({4, 4}, kNew));
  EXPECT_EQ(scale.progress(), 0.0);
  scale.advance(0.1);
  // At speed 1 an advance of 0.1 moves progress by 0.5, so the rate is five times the speed per
  // unit of advance.
  EXPECT_DOUBLE_EQ(scale.progress(), 0.5);
  EXPECT_TRUE(scale.running());
  scale.advance(0.15);
  // 0.5 + 0.75 passes 1, so progress stops at 1, the direction drops to 0 and both snapshots are
  // released.
  EXPECT_EQ(scale.progress(), 1.0);
  EXPECT_EQ(scale.direction(), 0);
  EXPECT_EQ(scale.from().size(), Point());
  EXPECT_EQ(scale.to().size(), Point());
  EXPECT_EQ(RenderSurface::pixel_count(), pixels_before);

  PopAnimation pop;  // half the speed
  pop.start(RenderSurface(), 1, RenderSurface());
  pop.advance(0.1);
  // At half speed the same 0.1 gives 0.25.
  EXPECT_DOUBLE_EQ(pop.progress(), 0.25);
}

TEST(VisibilityAnimation, HideReverseAndRestart) {
  SlideAnimation slide(SlideAnimation::Side::left);
  slide.start(RenderSurface(), -1, filled({4, 4}, kNew));
  // Hiding starts at full progress and runs down: 0.05 × 5 = 0.25 taken off.
  EXPECT_EQ(slide.progress(), 1.0);
  slide.advance(0.05);
  EXPECT_DOUBLE_EQ(slide.progress(), 0.75);
  slide.reverse();
  EXPECT_EQ(slide.direction(), 1);
  slide.advance(0.02);
  // After reverse the 0.02 counts upward: 0.75 + 0.1 = 0.85.
  EXPECT_DOUBLE_EQ(slide.progress(), 0.85);
  slide.start(filled({2, 2}, kOld), 1, filled({3, 3}, kNew));  // restart while running
  EXPECT_EQ(slide.progress(), 0.0);
  EXPECT_EQ(slide.from().size(), Point(2, 2));
  slide.reverse();
  // Reversed right after a restart from 0, the animation runs down and stops at 0.
  slide.advance(1.0);
  EXPECT_EQ(slide.progress(), 0.0);
  EXPECT_FALSE(slide.running());
}

TEST(VisibilityAnimation, CloneKeepsKindAndSettingsButNoSnapshots) {
  SlideAnimation slide(SlideAnimation::Side::bottom);
  slide.set_blitter(std::make_unique<CopyBlitter>());
  slide.start(filled({4, 4}, kOld), 1, filled({4, 4}, kNew));
  auto copy = slide.clone();
  EXPECT_FALSE(copy->running());
  EXPECT_EQ(copy->to().size(), Point());
  EXPECT_EQ(dynamic_cast<SlideAnimation&>(*copy).side(), SlideAnimation::Side::bottom);
  // The copied blitter draws the key as a colour.
  RenderSurface target = drawn_at(*copy, 1.0, filled({kSide, kSide}, 0xF81F));
  // The copied CopyBlitter draws the key value as it is; a keyed blitter would let the old face
  // show through, as in the scale test.
  EXPECT_EQ(at(target, 3, 3), 0xF81F);
}

TEST(ScaleAnimation, QuarterSizeAtHalfWayAndKeyShowsTheOld) {
  ScaleAnimation scale;
  // Progress 0.5 gives a 5-pixel square: offsets 7 to 11 show the new face, and the old face fills
  // the rest.
  RenderSurface target = drawn_at(scale, 0.5);
  // 20 × 0.25 = 5 pixels, centred at offset 7.
  EXPECT_EQ(at(target, 6, 6), kOld);
  EXPECT_EQ(at(target, 7, 7), kNew);
  EXPECT_EQ(at(target, 11, 11), kNew);
  EXPECT_EQ(at(target, 12, 12), kOld);
  EXPECT_EQ(at(target, -1, -1), kBack);
  target = drawn_at(scale, 1.0, filled({kSide, kSide}, 0xF81F));
  // The default blitter treats this value as transparent, so the old face shows through the new
  // one.
  EXPECT_EQ(at(target, 10, 10), kOld);  // the default blitter is keyed
}

TEST(PopAnimation, OvershootsAroundTheMiddle) {
  PopAnimation pop;
  RenderSurface target = drawn_at(pop, 0.5);  // scale ≈ 1.21: 24 pixels from offset -2
  EXPECT_EQ(at(target, -2, -2), kNew);
  EXPECT_EQ(at(target, 21, 21), kNew);
  EXPECT_EQ(at(target, -3, -3), kBack);
  target = drawn_at(pop, 1.0);
  EXPECT_EQ(at(target, 0, 0), kNew);
  EXPECT_EQ(at(target, -1, -1), kBack);
  EXPECT_EQ(at(target, kSide, kSide), kBack);
  target = drawn_at(pop, 0.0);
  EXPECT_EQ(at(target, 10, 10), kOld);
}

TEST(SlideAnimation, PushesTheOldContentOut) {
  const struct {
    SlideAnimation::Side side;
    double progress;
    Point old_at, new_at;
  } cases[] = {
      {SlideAnimation::Side::right, 0.5, {9, 0}, {10, 0}},
      {SlideAnimation::Side::bottom, 0.5, {0, 9}, {0, 10}},
      {SlideAnimation::Side::left, 0.5, {10, 0}, {9, 0}},
      {SlideAnimation::Side::top, 0.5, {0, 10}, {0, 9}},
      {SlideAnimation::Side::right, 0.0, {19, 19}, {-100, 0}},
      {SlideAnimation::Side::right, 1.0, {-100, 0}, {0, 0}},
  };
  for (const auto& c : cases) {
    SlideAnimation slide(c.side);
    RenderSurface target = drawn_at(slide, c.progress);
    // An x of -100 marks a position that is not checked in this case.
    if (c.old_at.x > -100) {
      EXPECT_EQ(at(target, c.old_at.x, c.old_at.y), kOld) << int(c.side) << " " << c.progress;
    }
    if (c.new_at.x > -100) {
      EXPECT_EQ(at(target, c.new_at.x, c.new_at.y), kNew) << int(c.side) << " " << c.progress;
    }
    // Nothing is drawn outside the animation's rectangle.
    for (int32_t i = -1; i <= kSide; ++i) {
      EXPECT_EQ(at(target, -1, i), kBack);
      EXPECT_EQ(at(target, kSide, i), kBack);
      EXPECT_EQ(at(target, i, -1), kBack);
      EXPECT_EQ(at(target, i, kSide), kBack);
    }
  }
}

TEST(FlipAnimation, TurnsTheOldOverToShowTheNew) {
  auto rows = [] { return rows_from(0x100); };
  FlipAnimation flip;
  RenderSurface target = drawn_at(flip, 0.0, rows());
  for (int32_t y : {0, 7, 19}) {
    EXPECT_EQ(at(target, 0, y), kOld);
    EXPECT_EQ(at(target, 19, y), kOld);
  }
  EXPECT_EQ(at(target, 0, 20), kBack);

  target = drawn_at(flip, 1.0, rows());
  for (int32_t y : {0, 3, 10, 19}) {
    // At 1.0 the new face is upright: row y holds 0x100 + y.
    EXPECT_EQ(at(target, 0, y), 0x100 + y) << y;
    EXPECT_EQ(at(target, 19, y), 0x100 + y) << y;
  }

  // A quarter turned: the old face, its lower edge moved up and away.
  target = drawn_at(flip, 0.25, rows());
  EXPECT_EQ(at(target, 10, 5), kOld);
  EXPECT_EQ(at(target, 10, 18), kBack);
  // Three quarters: the new face, upright, its upper edge still away.
  target = drawn_at(flip, 0.75, rows());
  EXPECT_EQ(at(target, 10, 2), kBack);
  // The high byte 0x100 shows the pixel comes from the new face, and a larger value lower down
  // shows it is upright.
  EXPECT_EQ(at(target, 10, 19) & 0xFF00, 0x100);
  EXPECT_GT(at(target, 10, 19), at(target, 10, 8));
  // Nothing outside the rectangle.
  for (double t : {0.1, 0.4, 0.6, 0.9}) {
    target = drawn_at(flip, t, rows());
    for (int32_t i = -1; i <= kSide; ++i) {
      EXPECT_EQ(at(target, -1, i), kBack) << t;
      EXPECT_EQ(at(target, kSide, i), kBack) << t;
      EXPECT_EQ(at(target, i, -1), kBack) << t;
      EXPECT_EQ(at(target, i, kSide), kBack) << t;
    }
  }
}

TEST(FlipAnimation, HidingPlaysTheSameTurnBackwards) {
  // Both faces show their orientation: an upside-down face while hiding differs.
  FlipAnimation show, hide;
  show.start(rows_from(0x100), 1, rows_from(0x200));
  // Hiding at a given progress must draw the same picture as showing at that progress, so a hide
  // looks like the show played backwards.
  hide.start(rows_from(0x100), -1, rows_from(0x200));
  for (double t : {1.0, 0.8, 0.3, 0.1}) {
    show.set_progress(t);
    hide.set_progress(t);
    RenderSurface a = filled({30, 30}, kBack), b = filled({30, 30}, kBack);
    show.draw(a, kPos);
    hide.draw(b, kPos);
    for (int32_t y = 0; y < 30; ++y)
      ASSERT_TRUE(std::equal(a.buffer()->row(y), a.buffer()->row(y) + 30, b.buffer()->row(y))) << t;
  }
}

TEST(FlipAnimation, SnapshotsOfOtherSizesAndNoneStayInside) {
  FlipAnimation flip;
  // Old snapshots that are larger, smaller or empty must still be drawn inside the rectangle at
  // every step.
  for (Point from_size : {Point(40, 60), Point(3, 1), Point()}) {
    for (double t = 0; t <= 1.0; t += 0.05) {
      flip.start(filled(from_size, kOld), 1, filled({kSide, kSide}, kNew));
      flip.set_progress(t);
      RenderSurface target = filled({30, 30}, kBack);
      flip.draw(target, kPos);
      for (int32_t i = -1; i <= kSide; ++i) {
        EXPECT_EQ(at(target, -1, i), kBack);
        EXPECT_EQ(at(target, kSide, i), kBack);
      }
    }
  }
  FlipAnimation flat;
  flat.start(RenderSurface(), 1, filled({kSide, 1}, kNew));  // no half height
  RenderSurface target = filled({30, 30}, kBack);
  flat.draw(target, kPos);
  // At progress 0 the old snapshot is empty and the new one is one row high, so the corner stays
  // background.
  EXPECT_EQ(at(target, 0, 0), kBack);
}

}  // namespace
