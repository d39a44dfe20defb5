// The client area outside direct mode: the screen less the task bar at the
// top and the menu bar or input panel at the bottom.
#pragma once
#include <optional>

#include "platform/display.h"

// Height of the top bar on a phone without a touch screen, by screen width.
int32_t smartphone_bar_height(int32_t screen_width);

DisplayInfo window_client_info(DisplayInfo screen, bool smartphone, bool show_taskbar,
                               const std::optional<platform::InputPanelState>& panel);
