/*
 * Picks which SDL video driver to request. A forced SDL_VIDEODRIVER that leaves Wayland out passes
 * through unchanged. Wayland is used when the compositor offers everything SDL needs. Otherwise
 * X11 is used if a display is set, and if not, a refusal message is returned.
 */
#include "platform/linux/sdl/video_driver.h"

#include <cstdlib>

namespace platform::sdl {

// An empty string lets SDL choose Wayland itself; "wayland,x11" counts, "x11" does not.
bool wayland_matters(const std::string& forced) {
  return forced.empty() || forced.find("wayland") != std::string::npos;
}

VideoChoice choose_video_driver(const VideoEnvironment& environment) {
  VideoChoice choice;
  // With no compositor facts, the forced string (possibly empty) is kept unchanged.
  if (!wayland_matters(environment.forced) || !environment.wayland) {
    choice.drivers = environment.forced;
    return choice;
  }
  const std::string missing = environment.wayland->missing_for_sdl();
  if (missing.empty()) {
    choice.drivers = environment.forced.empty() ? "wayland" : environment.forced;
    return choice;
  }
  // X11 replaces even a forced Wayland-only list.
  if (environment.x11) {
    choice.drivers = "x11";
    choice.note = "the Wayland compositor offers no " + missing + "; using X11";
    return choice;
  }
  choice.refusal = "The Wayland compositor offers no " + missing +
                   " (no input devices or no window shell), and there is no X server: Vantoro cannot open its "
                   "window there.";
  return choice;
}

VideoEnvironment video_environment() {
  VideoEnvironment environment;
  const char* forced = std::getenv("SDL_VIDEODRIVER");
  environment.forced = forced ? forced : "";
  const char* display = std::getenv("DISPLAY");
  // A set but empty DISPLAY counts as no X server.
  environment.x11 = display && *display;
  if (wayland_matters(environment.forced)) environment.wayland = wayland::compositor_offers();
  return environment;
}

}  // namespace platform::sdl
