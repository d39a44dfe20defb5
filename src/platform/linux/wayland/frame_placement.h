// Where a frame lands in the window's buffer when nothing scales it for us.
// The canvas (the screen the program lays out, in its own pixels) is scaled
// to fit the buffer with its aspect kept and centred; the bars beside it stay
// black. The frame covers its target rectangle of the canvas.
#pragma once
#include <cstdint>

#include "platform/display.h"

namespace platform::wayland {

struct FrameGeometry {
  int32_t buffer_width = 0;  // the window's buffer, in pixels
  int32_t buffer_height = 0;
  int32_t canvas_width = 0;
  int32_t canvas_height = 0;
  Rect target;  // the frame, in canvas pixels

  friend bool operator==(const FrameGeometry&, const FrameGeometry&) = default;
  // Every size is positive.
  bool valid() const;
};

// The canvas in buffer pixels.
Rect fitted_canvas(const FrameGeometry& geometry);
// The frame in buffer pixels.
Rect frame_area(const FrameGeometry& geometry);
// A position in buffer pixels as a position on the canvas.
void buffer_to_canvas(const FrameGeometry& geometry, int32_t& x, int32_t& y);

}  // namespace platform::wayland
