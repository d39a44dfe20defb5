#include "platform/linux/sdl/screen_density.h"

#include <algorithm>
#include <cmath>

namespace platform::sdl {
namespace {

constexpr int32_t kBaseDpi = 96;
// Screens report sizes of 0 or a few millimetres when they know none.
constexpr double kLowestPhysicalDpi = 50;
constexpr double kHighestPhysicalDpi = 1200;

}  // namespace

int32_t screen_dpi(int32_t given_dpi, int32_t scale, double physical_dpi) {
  if (given_dpi > 0) return given_dpi;
  const int32_t scaled = kBaseDpi * std::clamp(scale, 1, 8);
  if (!(physical_dpi >= kLowestPhysicalDpi && physical_dpi <= kHighestPhysicalDpi)) return scaled;
  return std::max(scaled, static_cast<int32_t>(std::lround(physical_dpi)));
}

}  // namespace platform::sdl
