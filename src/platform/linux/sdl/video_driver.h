// Which of SDL's video drivers the program asks for, decided before SDL
// starts: SDL's Wayland driver crashes on a compositor without a seat or the
// xdg shell, and SDL would pick X11 (through XWayland) over a usable Wayland
// compositor, where our window list, scale and rotation come from Wayland.
#pragma once
#include <optional>
#include <string>

#include "platform/linux/wayland/compositor_offers.h"

namespace platform::sdl {

struct VideoEnvironment {
  std::string forced;  // $SDL_VIDEODRIVER; empty when not set
  // What the Wayland compositor offers; no value when none answers.
  std::optional<wayland::CompositorOffers> wayland;
  bool x11 = false;  // $DISPLAY names an X server
};

struct VideoChoice {
  std::string drivers;  // for SDL's video driver hint; empty leaves SDL its own order
  std::string note;     // why Wayland was passed over, for the log; empty when it was not
  std::string refusal;  // set when no window can be opened: the reason, for the user
};

// Whether the choice depends on the compositor at all (only then is it asked).
bool wayland_matters(const std::string& forced);
VideoChoice choose_video_driver(const VideoEnvironment& environment);

// The environment of this process, asking the compositor when it matters.
VideoEnvironment video_environment();

}  // namespace platform::sdl
