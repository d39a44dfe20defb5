// The new content pops up from the centre, overshooting its size (about 1.21
// at half way) before it settles: scale 1 − cos(a) / (a + 1), a = t × 3π/2.
#pragma once
#include "gfx/scale_animation.h"

class PopAnimation final : public ScaleAnimation {
 public:
  PopAnimation() : ScaleAnimation(0.5) {}
  std::unique_ptr<VisibilityAnimation> clone() const override;

 protected:
  double scale_at(double t) const override;
};
