// SDL key codes to the virtual-key values that key messages carry.
#pragma once
#include <SDL.h>

#include <cstdint>

namespace platform::sdl {

// 0 for keys without a virtual key. Escape is the phone's back key, F1 and F2
// the soft keys, F3 and F4 call and hang up, F6 and F7 the volume, F8 and F9
// the "*" and "#" keys; the keypad gives digits and Enter.
uint32_t virtual_key(SDL_Keycode keycode);

}  // namespace platform::sdl
