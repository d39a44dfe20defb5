// The SDL display's frames on Wayland: our shared-memory presenter on the
// surface of SDL's window, in place of SDL's renderer (which on Wayland can
// only present through GL); and where our presenters place the canvas.
#include <SDL_syswm.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "base/log.h"
#include "base/paths.h"
#include "base/utf.h"
#include "platform/linux/sdl/sdl_display.h"
#include "platform/linux/wayland/shm_presenter.h"

namespace platform::sdl {

SDL_Window* SdlDisplay::create_surface_window(const char* title, int width, int height, Uint32 flags) {
  const std::string library = to_utf8(expand_path(u"%windows%/vantoro-vulkan-surface.so"));
  if (access(library.c_str(), R_OK) != 0) {
    log() << "SdlDisplay: " << library << " is missing: the window loads OpenGL\n";
    return nullptr;
  }
  // SDL reads the library's name from the environment while it makes the
  // window; programs the launcher starts later do not inherit it.
  const char* before = std::getenv("SDL_VULKAN_LIBRARY");
  const std::optional<std::string> kept = before ? std::optional<std::string>(before) : std::nullopt;
  setenv("SDL_VULKAN_LIBRARY", library.c_str(), 1);
  SDL_Window* window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                        flags | SDL_WINDOW_VULKAN);
  if (kept) setenv("SDL_VULKAN_LIBRARY", kept->c_str(), 1);
  else unsetenv("SDL_VULKAN_LIBRARY");
  if (!window) log() << "SdlDisplay: no window without OpenGL (" << SDL_GetError() << "): the window loads OpenGL\n";
  return window;
}

bool SdlDisplay::start_presenter() {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window_, &info) || info.subsystem != SDL_SYSWM_WAYLAND) {
    log() << "SdlDisplay: SDL shows no Wayland surface; frames go through SDL's renderer\n";
    return false;
  }
  int width = 0;
  int height = 0;
  SDL_GetWindowSizeInPixels(window_, &width, &height);
  presenter_ = wayland::ShmPresenter::start(info.info.wl.display, info.info.wl.surface, width, height);
  if (!presenter_) return false;
  // A window SDL made for OpenGL (when the one without could not be made)
  // has loaded EGL and the GL driver. Nothing is drawn with GL: the library,
  // its display and the window's EGL surface are given back at once.
  SDL_GL_UnloadLibrary();
  return true;
}

wayland::FrameGeometry SdlDisplay::frame_geometry() const {
  wayland::FrameGeometry geometry;
  // The buffer's pixels: the window's size times the scale SDL gave the surface.
  SDL_GetWindowSizeInPixels(window_, &geometry.buffer_width, &geometry.buffer_height);
  geometry.canvas_width = canvas_width_;
  geometry.canvas_height = canvas_height_;
  geometry.target = target_;
  return geometry;
}

bool SdlDisplay::begin_presented_frame(int32_t width, int32_t height, FrameBuffer& out) {
  // The compositor takes a buffer only once the window has its role, which
  // SDL gives it when it is shown.
  if (!shown_) {
    SDL_ShowWindow(window_);
    shown_ = true;
  }
  locked_ = presenter_->begin(frame_geometry(), width, height, out);
  return locked_;
}

void SdlDisplay::to_canvas(int32_t& x, int32_t& y) const {
  int window_width = 0;
  int window_height = 0;
  SDL_GetWindowSize(window_, &window_width, &window_height);
  const wayland::FrameGeometry geometry = frame_geometry();
  if (window_width <= 0 || window_height <= 0 || !geometry.valid()) return;
  x = int32_t(int64_t(x) * geometry.buffer_width / window_width);
  y = int32_t(int64_t(y) * geometry.buffer_height / window_height);
  wayland::buffer_to_canvas(geometry, x, y);
}

}  // namespace platform::sdl
