// The old content turns over like a card about its horizontal centre line and
// shows the new content on its back, drawn in perspective row by row.
#pragma once
#include "gfx/visibility_animation.h"

class FlipAnimation final : public VisibilityAnimation {
 public:
  FlipAnimation() : VisibilityAnimation(0.5) {}
  std::unique_ptr<VisibilityAnimation> clone() const override;
  void start(RenderSurface from, int32_t direction, RenderSurface to) override;
  void draw(RenderSurface& surface, Point pos) override;

  struct Vec3 {
    double x, y, z;
  };
  // One snapshot as a card: the ends of its horizontal centre line and its
  // half height, in units of the new content's half height.
  struct Card {
    Vec3 left{};
    Vec3 right{};
    double half = 0;
  };

 private:
  FlipAnimation(const FlipAnimation& settings) : VisibilityAnimation(settings) {}
  void draw_face(RenderSurface& surface, Point pos, const RenderSurface& face, Vec3 upper_left, Vec3 upper_right,
                 Vec3 lower_left, Vec3 lower_right) const;

  Point size_;  // of the new content
  Point half_;  // size_ / 2, truncated
  Card cards_[2];  // the old and the new snapshot
};
