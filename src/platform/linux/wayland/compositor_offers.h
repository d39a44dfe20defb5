// What the Wayland compositor offers, read from its globals before SDL is
// given the connection: SDL's Wayland driver cannot run without a seat and
// the xdg shell, and the launcher's window list, raising and key grab each
// need a protocol of their own.
#pragma once
#include <optional>
#include <string>

namespace platform::wayland {

struct CompositorOffers {
  bool seat = false;                 // wl_seat: input devices (SDL needs one)
  bool shell = false;                // xdg_wm_base: toplevel windows (SDL needs it)
  bool foreign_toplevels = false;    // zwlr_foreign_toplevel_manager_v1: other programs' windows
  bool activation = false;           // xdg_activation_v1: raising our own window
  bool shortcuts_inhibitor = false;  // zwp_keyboard_shortcuts_inhibit_manager_v1: every key to us
  bool text_input = false;           // zwp_text_input_manager_v3: the on-screen keyboard

  // What SDL's Wayland driver is missing here; empty when it can run.
  std::string missing_for_sdl() const;
  // One line for the log: each protocol with yes or no.
  std::string describe() const;
};

// No value when no compositor answers ($WAYLAND_DISPLAY, else "wayland-0").
std::optional<CompositorOffers> compositor_offers();

}  // namespace platform::wayland
