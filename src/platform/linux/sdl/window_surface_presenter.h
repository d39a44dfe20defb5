// Frames shown on SDL's window surface, without a renderer: the program
// draws into a 16-bit frame kept here between frames, and presenting copies
// it onto the window's surface (on X11 the image SDL puts on the window),
// scaled to its place and widened to 32 bits where the surface has them.
// A driver with no screen (offscreen, dummy) shows nothing: there the frame
// is only kept, and no second, 32-bit copy of the screen is made, unless
// SDL is asked to save the frames it shows.
#pragma once
#include <SDL.h>

#include <memory>
#include <vector>

#include "platform/display.h"
#include "platform/linux/wayland/frame_placement.h"

namespace platform::sdl {

class WindowSurfacePresenter {
 public:
  // Null, with a log line, when frames are to be shown and the window's
  // surface cannot be had or has a pixel format other than 16-bit RGB565 or
  // 32-bit XRGB8888.
  static std::unique_ptr<WindowSurfacePresenter> start(SDL_Window* window, bool shows_frames);

  // The frame to draw, `width` x `height` pixels, shown on the target of
  // `geometry` (whose buffer is the window's surface).
  bool begin(const wayland::FrameGeometry& geometry, int32_t width, int32_t height, FrameBuffer& out);
  // Shows the frame drawn since begin().
  void present();

 private:
  WindowSurfacePresenter(SDL_Window* window, bool shows_frames) : window_(window), shows_frames_(shows_frames) {}

  SDL_Window* window_;
  bool shows_frames_;
  wayland::FrameGeometry geometry_;
  // The surface and geometry the bars beside the frame were last cleared for.
  SDL_Surface* cleared_surface_ = nullptr;
  wayland::FrameGeometry cleared_for_;
  std::vector<uint16_t> pixels_;
  FrameBuffer frame_;
};

// Whether the driver `driver` (SDL's name) shows frames anywhere: not the
// offscreen and dummy drivers, unless their hint to save each frame shown
// as a picture is set.
bool driver_shows_frames(const char* driver);

}  // namespace platform::sdl
