/*
 * Saves a surface's clip on construction, sets it to the intersection with pos .. pos + size and
 * restores the saved clip on destruction, keeping the surface's clip_depth_ count of open scopes.
 */
#include "gfx/clip_scope.h"

#include <algorithm>
#include <limits>

#include "gfx/render_surface.h"

namespace {

// pos + size without signed overflow.
Point saturated_end(Point pos, Point size) {
  auto add = [](int32_t a, int32_t b) {
    // Example: x = INT32_MAX − 1 with width 10 clamps to INT32_MAX instead of wrapping negative.
    const int64_t sum = int64_t{a} + b;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
  };
  return {add(pos.x, size.x), add(pos.y, size.y)};
}

}  // namespace

ClipScope::ClipScope(RenderSurface& surface, Point pos, Point size)
    : surface_(surface), saved_min_(surface.clip_min_), saved_max_(surface.clip_max_) {
  ++surface_.clip_depth_;
  surface_.set_clip(component_max(saved_min_, pos), component_min(saved_max_, saturated_end(pos, size)));
}

ClipScope::~ClipScope() {
  surface_.set_clip(saved_min_, saved_max_);
  --surface_.clip_depth_;
}
