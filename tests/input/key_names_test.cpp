/*
 * Checks the key name table used to bind keys by name, the mapping from virtual key numbers to key
 * codes and back, and the KeyEvent values and log lines built from key messages. key_code turns a
 * virtual key into a code, and key_name and parse_key_name convert between codes and names.
 * virtual_key_for gives a virtual key for a code, or 0 for the codes that have none.
 */
#include "input/key_names.h"

#include <gtest/gtest.h>

#include "input/key_event.h"

namespace {

// Skins bind keys by name: every code 0 to 64 has one name, and that name
// gives back the same code.
TEST(KeyNames, EveryCodeHasANameThatParsesBack) {
  for (uint32_t code = 0; code <= 64; ++code) {
    std::u16string name;
    ASSERT_TRUE(key_name(code, name)) << code;
    // parsed starts at 99, outside 0 to 64, so a parse that reports success without writing a
    // value fails the check.
    uint32_t parsed = 99;
    EXPECT_TRUE(parse_key_name(std::u16string_view(name), parsed)) << code;
    EXPECT_EQ(parsed, code);
  }
}

TEST(KeyNames, VirtualKeysMapToCodes) {
  struct Case {
    uint32_t virtual_key;
    const char* name;
  };
  // Two virtual keys can share a code, as 8 and 27 both give Backspace, and any number without a
  // mapping gives the code named "None".
  const Case cases[] = {
      {8, "Backspace"},   {27, "Backspace"},  {9, "Tab"},         {13, "Enter"},     {16, "Shift"},
      {17, "Ctrl"},       {18, "Alt"},        {32, "Space"},      {33, "PageUp"},    {34, "PageDown"},
      {35, "End"},        {36, "Home"},       {37, "Left"},       {38, "Up"},        {39, "Right"},
      {40, "Down"},       {45, "Insert"},     {46, "Del"},        {48, "0"},         {57, "9"},
      {65, "A"},          {90, "Z"},          {93, "ContextMenu"}, {112, "SOFT_LEFT"}, {113, "SOFT_RIGHT"},
      {114, "CALL_MAKE"}, {115, "CALL_END"},  {117, "VOLUME_UP"}, {118, "VOLUME_DOWN"}, {119, "*"},
      {120, "#"},         {116, "None"},      {7, "None"},        {121, "None"},     {0x1B0, "None"},
      {64, "None"},       {91, "None"},       {97, "None"},
  };
  for (const Case& c : cases) {
    std::u16string name;
    ASSERT_TRUE(key_name(key_code(c.virtual_key), name)) << c.virtual_key;
    std::u16string expected(c.name, c.name + strlen(c.name));
    EXPECT_EQ(name, expected) << "virtual key " << c.virtual_key;
  }
}

TEST(KeyNames, ParsingIsExactAndCaseSensitive) {
  uint32_t code = 99;
  EXPECT_TRUE(parse_key_name(std::u16string_view(u"SOFT_LEFT"), code));
  EXPECT_EQ(code, key::soft_left);
  EXPECT_TRUE(parse_key_name(std::string_view("Esc"), code));
  EXPECT_EQ(code, key::esc);
  EXPECT_TRUE(parse_key_name(std::string_view("#"), code));
  EXPECT_EQ(code, key::hash);
  // Wrong case, a trailing blank, an empty string and a name not in the table all fail, and a
  // failed parse leaves code unchanged.
  for (const char* bad : {"soft_left", "Soft_Left", "ESC", "", "SOFT_LEFT ", "F1"}) {
    code = 99;
    EXPECT_FALSE(parse_key_name(std::string_view(bad), code)) << bad;
    EXPECT_EQ(code, 99u);
  }
  std::u16string name = u"unchanged";
  // Code 65 is past the named codes 0 to 64, so key_name fails and leaves name as it was.
  EXPECT_FALSE(key_name(65, name));
  EXPECT_EQ(name, u"unchanged");
}

TEST(KeyNames, EveryNamedCodeButTheUnproducibleOnesHasAVirtualKey) {
  for (const KeyNameEntry& entry : key_name_table()) {
    uint32_t virtual_key = virtual_key_for(entry.code);
    // Only these three codes give 0. Esc is among them because 27 already maps to Backspace; every
    // other code must map back to itself through key_code.
    if (entry.code == key::none || entry.code == key::esc || entry.code == key::slide) {
      EXPECT_EQ(virtual_key, 0u) << entry.name;
    } else {
      EXPECT_EQ(key_code(virtual_key), entry.code) << entry.name;
    }
  }
}

TEST(KeyEvents, MessagesBecomeEventsAndLogLines) {
  // The second argument of make_key_down marks a repeat, which clears first. A key up is not
  // pressed but is a first event, and make_hot_key with true builds a release.
  KeyEvent down = make_key_down(65, false);
  EXPECT_EQ(down.key, key::letter_a);
  EXPECT_EQ(down.pressed, 1);
  EXPECT_EQ(down.first, 1);
  KeyEvent repeat = make_key_down(65, true);
  EXPECT_EQ(repeat.first, 0);
  KeyEvent up = make_key_up(65);
  EXPECT_EQ(up.pressed, 0);
  EXPECT_EQ(up.first, 1);
  KeyEvent hot_up = make_hot_key(112, true);
  EXPECT_EQ(hot_up.key, key::soft_left);
  EXPECT_EQ(hot_up.pressed, 0);
  EXPECT_EQ(hot_up.first, 1);

  // Log lines read "message = virtual key(name) lParam=value ticks=value". lParam is printed
  // signed, so the key-up value comes out negative.
  EXPECT_EQ(key_log_line("WM_KEYDOWN", 65, down.key, key_down_lparam(false), 1234),
            u"WM_KEYDOWN = 65(A) lParam=1 ticks=1234\n");
  EXPECT_EQ(key_log_line("WM_KEYDOWN", 116, key_code(116), key_down_lparam(true), 5),
            u"WM_KEYDOWN = 116(None) lParam=1073741825 ticks=5\n");
  EXPECT_EQ(key_log_line("WM_KEYUP", 9, key_code(9), key_up_lparam(), 7),
            u"WM_KEYUP = 9(Tab) lParam=-1073741823 ticks=7\n");
  EXPECT_EQ(key_log_line("WM_HOTKEY", 112, key::soft_left, hot_key_lparam(112, true), 8),
            u"WM_HOTKEY = 112(SOFT_LEFT) lParam=7344128 ticks=8\n");
  // A code without a name, here 200, prints empty parentheses.
  EXPECT_EQ(key_log_line("WM_KEYDOWN", 1, 200, 1, 8), u"WM_KEYDOWN = 1() lParam=1 ticks=8\n");
  EXPECT_EQ(char_log_line(u"x", 1, 9), u"WM_CHAR=x lParam=1 ticks=9\n");
}

}  // namespace
