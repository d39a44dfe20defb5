/*
 * Finds which globals the compositor advertises by opening a short-lived connection and looking up
 * each interface by name. The result is plain flags, so the connection is closed before the caller
 * sees it. missing_for_sdl and describe turn those flags into text for choosing a video driver and
 * for the log.
 */
#include "platform/linux/wayland/compositor_offers.h"

#include "platform/linux/wayland/wayland_connection.h"

namespace platform::wayland {

std::string CompositorOffers::missing_for_sdl() const {
  std::string missing;
  // With both missing this gives "wl_seat and xdg_wm_base"; with only the shell missing, just
  // "xdg_wm_base".
  if (!seat) missing = "wl_seat";
  if (!shell) missing += missing.empty() ? "xdg_wm_base" : " and xdg_wm_base";
  return missing;
}

std::string CompositorOffers::describe() const {
  auto item = [](const char* name, bool offered) { return std::string(name) + (offered ? " yes" : " no"); };
  return item("wl_seat", seat) + ", " + item("xdg_wm_base", shell) + ", " +
         item("zwlr_foreign_toplevel_manager_v1", foreign_toplevels) + ", " + item("xdg_activation_v1", activation) +
         ", " + item("zwp_keyboard_shortcuts_inhibit_manager_v1", shortcuts_inhibitor) + ", " +
         item("zwp_text_input_manager_v3", text_input);
}

std::optional<CompositorOffers> compositor_offers() {
  const std::unique_ptr<Connection> connection = Connection::open();
  if (!connection) return std::nullopt;
  // Only presence is checked; the version offered is not looked at.
  auto offered = [&](const char* interface) { return connection->find(interface) != nullptr; };
  CompositorOffers offers;
  offers.seat = offered("wl_seat");
  offers.shell = offered("xdg_wm_base");
  offers.foreign_toplevels = offered("zwlr_foreign_toplevel_manager_v1");
  offers.activation = offered("xdg_activation_v1");
  offers.shortcuts_inhibitor = offered("zwp_keyboard_shortcuts_inhibit_manager_v1");
  offers.text_input = offered("zwp_text_input_manager_v3");
  return offers;
}

}  // namespace platform::wayland
