/*
 * Draws one scale frame: the old content unchanged, then the new content stretched to
 * scale_at(progress_) of its size, centred.
 */
#include "gfx/scale_animation.h"

#include "gfx/blitters.h"

std::unique_ptr<VisibilityAnimation> ScaleAnimation::clone() const {
  return std::unique_ptr<VisibilityAnimation>(new ScaleAnimation(*this));
}

void ScaleAnimation::draw(RenderSurface& surface, Point pos) {
  CopyBlitter copy;
  from_.draw_to(surface, pos, copy);
  const Point whole = to_.size();
  const double s = scale_at(progress_);
  const Point scaled(static_cast<int32_t>(whole.x * s), static_cast<int32_t>(whole.y * s));
  // Centring example: 200 wide at s 0.25 gives 50 wide, offset 75.
  const Point offset(static_cast<int32_t>((whole.x - scaled.x) * 0.5), static_cast<int32_t>((whole.y - scaled.y) * 0.5));
  to_.draw_to_stretched(surface, pos + offset, scaled, *blitter_);
}
