/*
 * Reads the first announced wl_output on a connection of its own. It binds that output at version
 * 2 at most and listens for geometry, mode and scale. A single round trip gathers them into an
 * OutputFacts before the output is destroyed. physical_dpi() then derives a density from the mode
 * and the physical size.
 */
#include "platform/linux/wayland/wayland_output.h"

#include <algorithm>

#include "platform/linux/wayland/wayland_connection.h"

namespace platform::wayland {
namespace {

constexpr double kMmPerInch = 25.4;

void on_geometry(void* data, wl_output*, int32_t, int32_t, int32_t width_mm, int32_t height_mm, int32_t,
                 const char*, const char*, int32_t transform) {
  auto* facts = static_cast<OutputFacts*>(data);
  facts->width_mm = std::max(width_mm, 0);
  facts->height_mm = std::max(height_mm, 0);
  // Values outside 0-7 fall back to 0, the unrotated transform.
  facts->transform = transform >= 0 && transform <= 7 ? transform : 0;
}

void on_mode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t) {
  // Only the current mode is kept; a later current mode overwrites an earlier one.
  if (!(flags & WL_OUTPUT_MODE_CURRENT) || width <= 0 || height <= 0) return;
  auto* facts = static_cast<OutputFacts*>(data);
  facts->mode_width = width;
  facts->mode_height = height;
}

// A factor of 0 or less becomes 1.
void on_scale(void* data, wl_output*, int32_t factor) { static_cast<OutputFacts*>(data)->scale = std::max(factor, 1); }

}  // namespace

double OutputFacts::physical_dpi() const {
  // The longer sides of pixels and millimetres, whatever the rotation.
  const int32_t pixels = std::max(mode_width, mode_height);
  const int32_t mm = std::max(width_mm, height_mm);
  // Example: a 1920x1080 mode on a 344x194 mm panel gives 1920 * 25.4 / 344, about 141.8.
  return mm > 0 && pixels > 0 ? pixels * kMmPerInch / mm : 0.0;
}

std::optional<OutputFacts> read_output() {
  const std::unique_ptr<Connection> connection = Connection::open();
  if (!connection) return std::nullopt;
  // A compositor offering only version 1 sends no scale event, so `scale` stays 1.
  auto* output = static_cast<wl_output*>(connection->bind(wl_output_interface, 2));
  if (!output) return std::nullopt;
  OutputFacts facts;
  static const wl_output_listener listener{.geometry = on_geometry,
                                           .mode = on_mode,
                                           .done = [](void*, wl_output*) {},
                                           .scale = on_scale,
                                           .name = [](void*, wl_output*, const char*) {},
                                           .description = [](void*, wl_output*, const char*) {}};
  wl_output_add_listener(output, &listener, &facts);
  const bool answered = connection->roundtrip();
  wl_output_destroy(output);
  // An output that sent no current mode counts as no answer.
  if (!answered || facts.mode_width <= 0) return std::nullopt;
  return facts;
}

}  // namespace platform::wayland
