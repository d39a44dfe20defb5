// A picture of what the X11 screen shows, for the splash to be drawn over.
#pragma once
#include <cstdint>
#include <vector>

namespace platform::sdl {

// RGB565 pixels of the screen area at (x, y), width x height; black where the
// area leaves the root window or when no X11 display can be read.
std::vector<uint16_t> capture_x11_root(int32_t x, int32_t y, int32_t width, int32_t height);

}  // namespace platform::sdl
