// A stylus (pointer) event in client coordinates.
#pragma once
#include <cstdint>

struct PointerEvent {
  int32_t x = 0;
  int32_t y = 0;
  uint32_t time = 0;      // milliseconds, the time stamp of the input event
  uint8_t pressed = 0;
  uint8_t cancelled = 0;  // the press ended without the stylus being lifted in the window
};

// The release point of a press that has not (yet) been lifted in the window.
inline constexpr int32_t kNoReleasePoint = -1000000;
