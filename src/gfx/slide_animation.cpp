/*
 * Draws one slide frame inside a clip of the new content's size: the new content is pushed aside
 * by the unfinished part, and the old one lies a whole size further across.
 */
#include "gfx/slide_animation.h"

#include "gfx/blitters.h"
#include "gfx/clip_scope.h"

std::unique_ptr<VisibilityAnimation> SlideAnimation::clone() const {
  return std::unique_ptr<VisibilityAnimation>(new SlideAnimation(*this));
}

void SlideAnimation::draw(RenderSurface& surface, Point pos) {
  const Point whole = to_.size();
  ClipScope scope(surface, pos, whole);
  // For example, right side, width 100, progress 0.75: new at x 25, old at -75.
  const double u = 1.0 - progress_;
  Point to_at, from_at;
  switch (side_) {
    case Side::right:
      to_at = {static_cast<int32_t>(u * whole.x), 0};
      from_at = {to_at.x - whole.x, 0};
      break;
    case Side::bottom:
      to_at = {0, static_cast<int32_t>(u * whole.y)};
      from_at = {0, to_at.y - whole.y};
      break;
    case Side::left:
      to_at = {static_cast<int32_t>(u * -whole.x), 0};
      from_at = {to_at.x + whole.x, 0};
      break;
    case Side::top:
      to_at = {0, static_cast<int32_t>(u * -whole.y)};
      from_at = {0, to_at.y + whole.y};
      break;
  }
  CopyBlitter copy;
  from_.draw_to(surface, pos + from_at, copy);
  to_.draw_to(surface, pos + to_at, *blitter_);
}
