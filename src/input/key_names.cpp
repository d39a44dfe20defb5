/*
 * Holds the fixed table of key codes and their names, and the switch that maps virtual keys to
 * those codes. Lookups in both directions scan the table linearly. Names are ASCII and are widened
 * byte by byte before they are compared, and virtual_key_for inverts key_code by trying each
 * virtual key in a fixed range.
 */
#include "input/key_names.h"

#include <array>

#include "platform/virtual_keys.h"

namespace {

// One entry per code from 0 to 64, but 58 and 59 are stored before 56 and 57. Lookups go by the
// code field, so the order only matters to callers of key_name_table.
constexpr std::array<KeyNameEntry, 65> kTable = {{
    {0, "None", nullptr},        {1, "Shift", nullptr},       {2, "Ctrl", nullptr},
    {3, "Alt", nullptr},         {4, "Left", nullptr},        {5, "Right", nullptr},
    {6, "Up", nullptr},          {7, "Down", nullptr},        {8, "Esc", nullptr},
    {9, "Enter", nullptr},       {10, "Space", nullptr},      {11, "Backspace", nullptr},
    {12, "Del", nullptr},        {13, "Insert", nullptr},     {14, "Home", nullptr},
    {15, "End", nullptr},        {16, "PageDown", nullptr},   {17, "PageUp", nullptr},
    {18, "Tab", nullptr},        {19, "ContextMenu", nullptr}, {20, "A", nullptr},
    {21, "B", nullptr},          {22, "C", nullptr},          {23, "D", nullptr},
    {24, "E", nullptr},          {25, "F", nullptr},          {26, "G", nullptr},
    {27, "H", nullptr},          {28, "I", nullptr},          {29, "J", nullptr},
    {30, "K", nullptr},          {31, "L", nullptr},          {32, "M", nullptr},
    {33, "N", nullptr},          {34, "O", nullptr},          {35, "P", nullptr},
    {36, "Q", nullptr},          {37, "R", nullptr},          {38, "S", nullptr},
    {39, "T", nullptr},          {40, "U", nullptr},          {41, "V", nullptr},
    {42, "W", nullptr},          {43, "X", nullptr},          {44, "Y", nullptr},
    {45, "Z", nullptr},          {46, "0", nullptr},          {47, "1", nullptr},
    {48, "2", nullptr},          {49, "3", nullptr},          {50, "4", nullptr},
    {51, "5", nullptr},          {52, "6", nullptr},          {53, "7", nullptr},
    {54, "8", nullptr},          {55, "9", nullptr},          {58, "CALL_MAKE", nullptr},
    {59, "CALL_END", nullptr},   {56, "*", nullptr},          {57, "#", nullptr},
    {60, "SLIDE", nullptr},      {61, "SOFT_LEFT", nullptr},  {62, "SOFT_RIGHT", nullptr},
    {63, "VOLUME_UP", nullptr},  {64, "VOLUME_DOWN", nullptr},
}};

// Each ASCII byte becomes one char16_t, so "Esc" widens to u"Esc".
std::u16string entry_name(const KeyNameEntry& entry) {
  if (entry.wide_name) return entry.wide_name;
  std::u16string out;
  for (const char* c = entry.name; *c; ++c) out.push_back(static_cast<unsigned char>(*c));
  return out;
}

}  // namespace

std::span<const KeyNameEntry> key_name_table() { return kTable; }

uint32_t key_code(uint32_t virtual_key) {
  switch (virtual_key) {
    case vk::back:
    case vk::escape: return key::backspace;  // the phone's back key sends escape
    case vk::tab: return key::tab;
    case vk::enter: return key::enter;
    case vk::shift: return key::shift;
    case vk::control: return key::ctrl;
    case vk::alt: return key::alt;
    case vk::space: return key::space;
    case vk::page_up: return key::page_up;
    case vk::page_down: return key::page_down;
    case vk::end: return key::end;
    case vk::home: return key::home;
    case vk::left: return key::left;
    case vk::up: return key::up;
    case vk::right: return key::right;
    case vk::down: return key::down;
    case vk::insert: return key::insert;
    case vk::del: return key::del;
    case vk::apps: return key::context_menu;
    case vk::f1: return key::soft_left;
    case vk::f2: return key::soft_right;
    case vk::f3: return key::call_make;
    case vk::f4: return key::call_end;
    case vk::f6: return key::volume_up;
    case vk::f7: return key::volume_down;
    case vk::f8: return key::star;
    case vk::f9: return key::hash;
    default: break;
  }
  // Digit and letter keys map by offset. For example, vk::digit_0 + 3 gives key::digit_0 + 3 = 49,
  // named "3", and vk::letter_a + 2 gives 22, named "C".
  if (virtual_key >= vk::digit_0 && virtual_key <= vk::digit_0 + 9) return key::digit_0 + (virtual_key - vk::digit_0);
  if (virtual_key >= vk::letter_a && virtual_key <= vk::letter_a + 25) return key::letter_a + (virtual_key - vk::letter_a);
  return key::none;
}

// This is a linear scan and the first entry with the code wins. On a miss it returns false without
// assigning out.
bool key_name(uint32_t code, std::u16string& out) {
  for (const KeyNameEntry& entry : kTable) {
    if (entry.code == code) {
      out = entry_name(entry);
      return true;
    }
  }
  return false;
}

bool parse_key_name(std::u16string_view text, uint32_t& code) {
  for (const KeyNameEntry& entry : kTable) {
    // The comparison is exact and case-sensitive, so "esc" matches nothing while "Esc" gives 8.
    if (entry_name(entry) == text) {
      code = entry.code;
      return true;
    }
  }
  return false;
}

// The bytes are widened the same way as the table names, so an ASCII name compares equal to its
// table entry and any other byte never matches.
bool parse_key_name(std::string_view text, uint32_t& code) {
  std::u16string wide;
  for (char c : text) wide.push_back(static_cast<unsigned char>(c));
  return parse_key_name(std::u16string_view(wide), code);
}

// Only virtual keys 8 to 120 are tried, and the lowest one that yields the code is returned. Codes
// that no key in that range produces, such as esc (8) or slide (60), give 0. key::none returns 0
// at once, because many keys map to it.
uint32_t virtual_key_for(uint32_t code) {
  if (code == key::none) return 0;
  for (uint32_t virtual_key = 8; virtual_key <= 120; ++virtual_key) {
    if (key_code(virtual_key) == code) return virtual_key;
  }
  return 0;
}
