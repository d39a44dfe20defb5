/*
 * Scale runs from 0 at t = 0 to exactly 1 at t = 1, where cos(3π/2) is zero.
 */
#include "gfx/pop_animation.h"

#include <cmath>

std::unique_ptr<VisibilityAnimation> PopAnimation::clone() const {
  return std::unique_ptr<VisibilityAnimation>(new PopAnimation(*this));
}

double PopAnimation::scale_at(double t) const {
  const double a = t * 4.71238898038469;
  return 1.0 - std::cos(a) / (a + 1.0);
}
