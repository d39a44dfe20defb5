// Putting a 16-bit RGB565 frame into a window buffer of the compositor's
// pixel format, and finding what changed between two buffers.
#pragma once
#include <cstdint>

#include "platform/display.h"

namespace platform::wayland {

enum class PixelFormat { rgb565, xrgb8888 };

int32_t bytes_per_pixel(PixelFormat format);

// A buffer's pixels: `stride` bytes a row.
struct PixelRows {
  uint8_t* pixels = nullptr;
  int32_t stride = 0;
  PixelFormat format = PixelFormat::rgb565;
};

// Copies `frame` onto `area` of `buffer`, scaled to the area's size (each
// buffer pixel takes the nearest frame pixel) and converted to its format
// (each 5- or 6-bit channel widened to 8 bits with its high bits repeated,
// so white stays white). The area lies inside the buffer.
void put_frame(const FrameBuffer& frame, const PixelRows& buffer, const Rect& area);

// The smallest rectangle inside `area` outside which `now` and `before`
// (buffers of one size and format) hold the same pixels; empty (zero width
// and height) when they agree everywhere in it.
Rect changed_area(const PixelRows& now, const PixelRows& before, const Rect& area);

}  // namespace platform::wayland
