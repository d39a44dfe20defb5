// The density of the real screen as dots per inch, the figure the skins
// read: 192 or more doubles every point and picture.
#pragma once
#include <cstdint>

namespace platform::sdl {

// `given_dpi` (the --dpi option, 0 when absent) wins. Otherwise the
// compositor's scale counts as 96 dpi a step, and a physical density above
// that (from the screen's size in millimetres; 0 when unknown, figures out of
// reason ignored) is taken as it is.
int32_t screen_dpi(int32_t given_dpi, int32_t scale, double physical_dpi);

}  // namespace platform::sdl
