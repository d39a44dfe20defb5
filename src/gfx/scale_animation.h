// The new content grows from the centre over the old: scale t².
#pragma once
#include "gfx/visibility_animation.h"

class ScaleAnimation : public VisibilityAnimation {
 public:
  ScaleAnimation() : VisibilityAnimation(1.0) {}
  std::unique_ptr<VisibilityAnimation> clone() const override;
  void draw(RenderSurface& surface, Point pos) override;

 protected:
  explicit ScaleAnimation(double speed) : VisibilityAnimation(speed) {}
  ScaleAnimation(const ScaleAnimation& settings) = default;
  // The size factor of the new content at progress t.
  virtual double scale_at(double t) const { return t * t; }
};
