#include "platform/linux/wayland/frame_placement.h"

#include <algorithm>

namespace platform::wayland {
namespace {

// `value` of `from` as the same share of `to`, rounded down.
int32_t rescale(int32_t value, int32_t from, int32_t to) {
  return from > 0 ? int32_t(int64_t(value) * to / from) : 0;
}

// The same rounded to the nearest.
int32_t rescale_nearest(int32_t value, int32_t from, int32_t to) {
  if (from <= 0) return 0;
  const int64_t scaled = int64_t(value) * to * 2 + (value < 0 ? -from : from);
  return int32_t(scaled / (int64_t(from) * 2));
}

}  // namespace

bool FrameGeometry::valid() const {
  return buffer_width > 0 && buffer_height > 0 && canvas_width > 0 && canvas_height > 0 && target.width > 0 &&
         target.height > 0;
}

Rect fitted_canvas(const FrameGeometry& g) {
  if (!g.valid()) return Rect{};
  // A buffer wider than the canvas (in proportion) leaves bars left and
  // right, a taller one above and below.
  const int64_t buffer_share = int64_t(g.buffer_width) * g.canvas_height;
  const int64_t canvas_share = int64_t(g.canvas_width) * g.buffer_height;
  if (buffer_share == canvas_share) return Rect{0, 0, g.buffer_width, g.buffer_height};
  if (buffer_share > canvas_share) {
    const int32_t width = rescale_nearest(g.canvas_width, g.canvas_height, g.buffer_height);
    return Rect{(g.buffer_width - width) / 2, 0, width, g.buffer_height};
  }
  const int32_t height = rescale_nearest(g.canvas_height, g.canvas_width, g.buffer_width);
  return Rect{0, (g.buffer_height - height) / 2, g.buffer_width, height};
}

Rect frame_area(const FrameGeometry& g) {
  const Rect canvas = fitted_canvas(g);
  if (canvas.width <= 0 || canvas.height <= 0) return Rect{};
  const int32_t left = canvas.x + rescale_nearest(g.target.x, g.canvas_width, canvas.width);
  const int32_t top = canvas.y + rescale_nearest(g.target.y, g.canvas_height, canvas.height);
  const int32_t right = canvas.x + rescale_nearest(g.target.x + g.target.width, g.canvas_width, canvas.width);
  const int32_t bottom = canvas.y + rescale_nearest(g.target.y + g.target.height, g.canvas_height, canvas.height);
  // A target reaching past the canvas is cut at the buffer's edges.
  const int32_t clipped_left = std::max(left, 0);
  const int32_t clipped_top = std::max(top, 0);
  const int32_t clipped_right = std::min(right, g.buffer_width);
  const int32_t clipped_bottom = std::min(bottom, g.buffer_height);
  if (clipped_right <= clipped_left || clipped_bottom <= clipped_top) return Rect{};
  return Rect{clipped_left, clipped_top, clipped_right - clipped_left, clipped_bottom - clipped_top};
}

void buffer_to_canvas(const FrameGeometry& g, int32_t& x, int32_t& y) {
  const Rect canvas = fitted_canvas(g);
  x = rescale(x - canvas.x, canvas.width, g.canvas_width);
  y = rescale(y - canvas.y, canvas.height, g.canvas_height);
}

}  // namespace platform::wayland
