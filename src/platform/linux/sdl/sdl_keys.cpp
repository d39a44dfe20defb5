/*
 * Maps SDL key codes to virtual-key values. Contiguous runs (letters, digits, keypad 1–9, F1–F12)
 * are mapped by offset from the first code of the run, and all other keys go through a switch.
 * Keys with no match give 0.
 */
#include "platform/linux/sdl/sdl_keys.h"

#include "platform/virtual_keys.h"

namespace platform::sdl {

uint32_t virtual_key(SDL_Keycode keycode) {
  // Offset within the run: SDLK_c gives letter_a + 2.
  if (keycode >= SDLK_a && keycode <= SDLK_z) return vk::letter_a + uint32_t(keycode - SDLK_a);
  if (keycode >= SDLK_0 && keycode <= SDLK_9) return vk::digit_0 + uint32_t(keycode - SDLK_0);
  // Keypad 1–9 become digits 1–9, so SDLK_KP_5 gives digit_0 + 1 + 4. SDL numbers keypad 0 after
  // keypad 9, so it is matched in the switch below.
  if (keycode >= SDLK_KP_1 && keycode <= SDLK_KP_9) return vk::digit_0 + 1 + uint32_t(keycode - SDLK_KP_1);
  if (keycode >= SDLK_F1 && keycode <= SDLK_F12) return vk::f1 + uint32_t(keycode - SDLK_F1);
  switch (keycode) {
    case SDLK_BACKSPACE: return vk::back;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return vk::escape;
    case SDLK_TAB: return vk::tab;
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER: return vk::enter;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return vk::shift;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return vk::control;
    case SDLK_LALT:
    case SDLK_RALT: return vk::alt;
    case SDLK_SPACE: return vk::space;
    case SDLK_PAGEUP: return vk::page_up;
    case SDLK_PAGEDOWN: return vk::page_down;
    case SDLK_END: return vk::end;
    case SDLK_HOME:
    case SDLK_AC_HOME: return vk::home;
    case SDLK_LEFT: return vk::left;
    case SDLK_UP: return vk::up;
    case SDLK_RIGHT: return vk::right;
    case SDLK_DOWN: return vk::down;
    case SDLK_INSERT: return vk::insert;
    case SDLK_DELETE: return vk::del;
    case SDLK_KP_0: return vk::digit_0;
    case SDLK_MENU:
    case SDLK_APPLICATION: return vk::apps;
    // Volume keys and the "*" and "#" keys arrive as F6–F9.
    case SDLK_VOLUMEUP: return vk::f6;
    case SDLK_VOLUMEDOWN: return vk::f7;
    case SDLK_ASTERISK:
    case SDLK_KP_MULTIPLY: return vk::f8;
    case SDLK_HASH:
    case SDLK_KP_HASH: return vk::f9;
    default: return 0;
  }
}

}  // namespace platform::sdl
