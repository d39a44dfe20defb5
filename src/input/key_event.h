// A key going down or up, in the program's own key codes (key_names.h), and
// how key messages become such events and log lines.
#pragma once
#include <cstdint>
#include <string>

struct KeyEvent {
  uint32_t key = 0;     // key code, 0 to 64
  uint8_t pressed = 0;  // 1 down, 0 up
  uint8_t first = 1;    // 0 for an automatic repeat of a key already down
  // The platform's key behind the code: Escape and Backspace share the back
  // key's code, and only this tells them apart where it matters (typing).
  uint32_t virtual_key = 0;
};

// Key down: `repeat` is the previous key state (the key was already down).
KeyEvent make_key_down(uint32_t virtual_key, bool repeat);
KeyEvent make_key_up(uint32_t virtual_key);
// A key passed on by the menu bar (the soft keys): never a repeat.
KeyEvent make_hot_key(uint32_t virtual_key, bool key_up);

// The message parameters the log shows for a key message.
int32_t key_down_lparam(bool repeat);
int32_t key_up_lparam();
int32_t hot_key_lparam(uint32_t virtual_key, bool key_up);

// "WM_KEYDOWN = 65(A) lParam=1 ticks=1234\n": `message` is "WM_KEYDOWN",
// "WM_KEYUP" or "WM_HOTKEY"; a code without a name shows "()".
std::u16string key_log_line(const char* message, uint32_t w_param, uint32_t code, int32_t l_param, uint32_t ticks);
// "WM_CHAR=a lParam=1 ticks=1234\n".
std::u16string char_log_line(std::u16string_view character, int32_t l_param, uint32_t ticks);
