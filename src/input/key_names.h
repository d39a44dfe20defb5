// The program's key codes with their fixed names (skins bind keys to buttons
// by these names), and the mapping from virtual keys to codes.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace key {
inline constexpr uint32_t none = 0, shift = 1, ctrl = 2, alt = 3, left = 4, right = 5, up = 6, down = 7, esc = 8,
                          enter = 9, space = 10, backspace = 11, del = 12, insert = 13, home = 14, end = 15,
                          page_down = 16, page_up = 17, tab = 18, context_menu = 19, letter_a = 20, digit_0 = 46,
                          star = 56, hash = 57, call_make = 58, call_end = 59, slide = 60, soft_left = 61,
                          soft_right = 62, volume_up = 63, volume_down = 64;
}

struct KeyNameEntry {
  uint32_t code;
  const char* name;             // ASCII, compared case-sensitively
  const char16_t* wide_name;    // used instead of the widened name when present (never, today)
};

// The table in its storage order (codes 0-55, 58, 59, 56, 57, 60-64), without
// its end marker.
std::span<const KeyNameEntry> key_name_table();

// Key code of a virtual key; 0 ("None") for keys outside the mapping.
uint32_t key_code(uint32_t virtual_key);
// False, and `out` untouched, for a code not in the table.
bool key_name(uint32_t code, std::u16string& out);
// The code whose name equals `text` exactly; false and `code` untouched when none does.
bool parse_key_name(std::u16string_view text, uint32_t& code);
bool parse_key_name(std::string_view text, uint32_t& code);
// The first virtual key that gives `code`; 0 for codes no key produces
// ("None", "Esc", "SLIDE").
uint32_t virtual_key_for(uint32_t code);
