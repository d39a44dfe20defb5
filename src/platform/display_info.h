// The screen and the client area the program may draw into.
#pragma once
#include <cstdint>

struct DisplayInfo {
  int32_t screen_width = 0;
  int32_t screen_height = 0;
  int32_t client_left = 0;
  int32_t client_top = 0;
  int32_t client_width = 0;
  int32_t client_height = 0;
  int32_t orientation = 4;  // 0-3 for 0, 90, 180, 270 degrees; 4 until the screen was read
  int32_t dpi = 96;         // vertical dots per inch

  friend bool operator==(const DisplayInfo&, const DisplayInfo&) = default;
};
