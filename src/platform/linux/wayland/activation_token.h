// Start-up tokens of the compositor (xdg-activation-v1) for the programs the
// launcher starts: a program that finds one in XDG_ACTIVATION_TOKEN hands it
// back with its first window, and the compositor lets that window take the
// focus instead of treating it as a window that pushes itself forward.
#pragma once
#include <optional>
#include <string>

namespace platform::wayland {

// A token for a program of `app_id` (its desktop id without ".desktop");
// none when no compositor runs or it offers no activation.
std::optional<std::string> request_activation_token(const std::string& app_id);

}  // namespace platform::wayland
