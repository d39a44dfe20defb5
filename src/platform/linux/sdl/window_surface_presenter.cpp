/*
 * Shows 16-bit frames on an SDL window's surface without a renderer. start() checks once that the
 * surface has a pixel format put_frame can write. begin() hands the caller a 16-bit buffer kept
 * between frames and records where the frame goes. present() copies that buffer onto the window's
 * current surface, scaled by frame_area. The black bars are cleared only when the surface or the
 * geometry changes, and each frame needs begin() before present(). When frames are not shown,
 * present() does nothing and the surface is never asked for.
 */
#include "platform/linux/sdl/window_surface_presenter.h"

#include <cstring>
#include <optional>

#include "base/log.h"
#include "platform/linux/wayland/frame_copy.h"

namespace platform::sdl {
namespace {

// Only the two formats put_frame can write are taken; SDL's RGB888 has 32 bits a pixel with an
// unused top byte, so it maps to xrgb8888.
std::optional<wayland::PixelFormat> pixel_format(const SDL_Surface& surface) {
  switch (surface.format->format) {
    case SDL_PIXELFORMAT_RGB565: return wayland::PixelFormat::rgb565;
    case SDL_PIXELFORMAT_RGB888: return wayland::PixelFormat::xrgb8888;
    default: return std::nullopt;
  }
}

}  // namespace

bool driver_shows_frames(const char* driver) {
  if (!driver) return false;
  // Both hints default to false, so these drivers show nothing unless they are asked to save
  // frames.
  if (std::strcmp(driver, "offscreen") == 0) return SDL_GetHintBoolean("SDL_VIDEO_OFFSCREEN_SAVE_FRAMES", SDL_FALSE);
  if (std::strcmp(driver, "dummy") == 0) return SDL_GetHintBoolean("SDL_VIDEO_DUMMY_SAVE_FRAMES", SDL_FALSE);
  return true;
}

std::unique_ptr<WindowSurfacePresenter> WindowSurfacePresenter::start(SDL_Window* window, bool shows_frames) {
  if (shows_frames) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) {
      log() << "SdlDisplay: the window has no surface (" << SDL_GetError() << ")\n";
      return nullptr;
    }
    // This check is made here once; present() checks again because the surface may be made anew
    // after a resize.
    if (!pixel_format(*surface)) {
      log() << "SdlDisplay: the window's surface has the pixel format "
            << SDL_GetPixelFormatName(surface->format->format) << "\n";
      return nullptr;
    }
  }
  return std::unique_ptr<WindowSurfacePresenter>(new WindowSurfacePresenter(window, shows_frames));
}

bool WindowSurfacePresenter::begin(const wayland::FrameGeometry& geometry, int32_t width, int32_t height,
                                   FrameBuffer& out) {
  // A refused frame leaves `out` untouched.
  if (!geometry.valid() || width <= 0 || height <= 0) return false;
  // The buffer is made again only when the size changes, zero-filled; the pitch is in bytes, two
  // per pixel, so 320x240 gives 76,800 pixels and a pitch of 640.
  if (width != frame_.width || height != frame_.height) {
    pixels_.assign(size_t(width) * size_t(height), 0);
    frame_ = FrameBuffer{pixels_.data(), width, height, width * 2};
  }
  geometry_ = geometry;
  out = frame_;
  return true;
}

void WindowSurfacePresenter::present() {
  if (!shows_frames_) return;
  // The surface is made again when the window's size changes.
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  const std::optional<wayland::PixelFormat> format = surface ? pixel_format(*surface) : std::nullopt;
  if (!format) return;
  // The buffer size comes from the surface as it is now, so a resized window moves the frame
  // without begin() knowing the window's size.
  wayland::FrameGeometry geometry = geometry_;
  geometry.buffer_width = surface->w;
  geometry.buffer_height = surface->h;
  const Rect area = wayland::frame_area(geometry);
  if (area.width <= 0 || area.height <= 0) return;
  // A surface that cannot be locked skips this frame.
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  // Comparing the geometry also catches a change of surface size, since it was just filled in from
  // the surface.
  const bool cleared = surface != cleared_surface_ || geometry != cleared_for_;
  if (cleared) {
    // The bars beside the frame are black.
    for (int32_t y = 0; y < surface->h; ++y)
      std::memset(static_cast<uint8_t*>(surface->pixels) + size_t(y) * size_t(surface->pitch), 0,
                  size_t(surface->w) * size_t(surface->format->BytesPerPixel));
    cleared_surface_ = surface;
    cleared_for_ = geometry;
  }
  wayland::put_frame(frame_, wayland::PixelRows{static_cast<uint8_t*>(surface->pixels), surface->pitch, *format},
                     area);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  // After a clear the whole surface goes to the window, so the new black bars show too; otherwise
  // only the frame's area is sent.
  const SDL_Rect shown = cleared ? SDL_Rect{0, 0, surface->w, surface->h}
                                 : SDL_Rect{area.x, area.y, area.width, area.height};
  SDL_UpdateWindowSurfaceRects(window_, &shown, 1);
}

}  // namespace platform::sdl
