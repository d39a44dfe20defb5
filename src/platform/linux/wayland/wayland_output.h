// The screen as the Wayland compositor describes it: the first output's
// current mode, rotation, scale and physical size.
#pragma once
#include <cstdint>
#include <optional>

namespace platform::wayland {

struct OutputFacts {
  int32_t mode_width = 0;   // pixels, in the panel's own orientation
  int32_t mode_height = 0;
  int32_t transform = 0;    // wl_output transform: 0-3 for 0, 90, 180, 270 degrees, 4-7 the same flipped
  int32_t scale = 1;        // the compositor's scale factor for the output
  int32_t width_mm = 0;     // physical size; 0 when unknown
  int32_t height_mm = 0;

  // The rotation as an orientation code: 0-3 for 0, 90, 180, 270 degrees.
  int32_t orientation() const { return transform & 3; }
  // The screen in pixels as the user sees it, rotated by the transform.
  int32_t width() const { return transform & 1 ? mode_height : mode_width; }
  int32_t height() const { return transform & 1 ? mode_width : mode_height; }
  // Dots per inch from the physical size; 0 when the compositor does not know it.
  double physical_dpi() const;
};

// No value when no compositor answers or it has no output with a mode.
std::optional<OutputFacts> read_output();

}  // namespace platform::wayland
