/*
 * Computes the window's client rectangle outside direct mode by taking the top bar, and the bottom
 * bar or the raised input panel, off the screen size.
 */
#include "app/client_area.h"

// An unknown width gives 0, so no bar is taken off.
int32_t smartphone_bar_height(int32_t screen_width) {
  switch (screen_width) {
    case 176: return 20;
    case 240:
    case 320:
    case 400: return 27;
    case 352: return 40;
    case 480:
    case 640:
    case 800: return 54;
    default: return 0;
  }
}

DisplayInfo window_client_info(DisplayInfo info, bool smartphone, bool show_taskbar,
                               const std::optional<platform::InputPanelState>& panel) {
  int32_t top_bar;
  int32_t bottom;
  if (smartphone) {
    top_bar = smartphone_bar_height(info.screen_width);
    bottom = top_bar;
  } else {
    top_bar = info.dpi <= 96 ? 26 : 52;
    // A panel whose state cannot be read counts as down.
    bottom = panel && panel->up ? info.screen_height - panel->visible_bottom : top_bar;
  }
  if (show_taskbar) {
    info.client_left = 0;
    info.client_top = top_bar;
  }
  // The bottom part and the client origin both come off the height: 800 high, panel up with
  // visible_bottom 500 and top 26 gives 800 - 300 - 26 = 474.
  info.client_height = info.screen_height - bottom - info.client_top;
  info.client_width = info.screen_width - info.client_left;
  return info;
}
