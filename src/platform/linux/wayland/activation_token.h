// Start-up tokens of Wayland compositors (xdg-activation-v1): the token a
// program we start is given (XDG_ACTIVATION_TOKEN) so that the compositor
// lets its first window take the focus.
#pragma once
#include <string>

namespace platform::wayland {

// A new token from the compositor for a program of the app id; empty when
// there is no Wayland compositor, it offers no xdg_activation_v1, or it
// did not answer.
std::string new_activation_token(const std::string& app_id);

}  // namespace platform::wayland
