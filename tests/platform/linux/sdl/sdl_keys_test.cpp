/*
 * Checks the mapping from SDL keycodes to virtual keys by passing each result through key_code and
 * comparing it with the expected key code. The cases show letters and digits running in order from
 * letter_a and digit_0, keypad digits sharing the digit codes, Escape giving backspace, function
 * keys standing for phone keys, and F5, F12 and Caps Lock giving key::none.
 */
#include "platform/linux/sdl/sdl_keys.h"

#include <gtest/gtest.h>

#include "input/key_names.h"

namespace {

TEST(SdlKeys, KeysMapToTheirKeyCodes) {
  struct Case {
    SDL_Keycode sdl;
    uint32_t code;
  };
  const Case cases[] = {
      {SDLK_a, key::letter_a},       {SDLK_z, key::letter_a + 25},  {SDLK_0, key::digit_0},
      {SDLK_9, key::digit_0 + 9},    {SDLK_KP_0, key::digit_0},     {SDLK_KP_7, key::digit_0 + 7},
      {SDLK_LEFT, key::left},        {SDLK_RIGHT, key::right},      {SDLK_UP, key::up},
      {SDLK_DOWN, key::down},        {SDLK_RETURN, key::enter},     {SDLK_KP_ENTER, key::enter},
      {SDLK_SPACE, key::space},      {SDLK_BACKSPACE, key::backspace}, {SDLK_ESCAPE, key::backspace},
      {SDLK_TAB, key::tab},          {SDLK_HOME, key::home},        {SDLK_END, key::end},
      {SDLK_PAGEUP, key::page_up},   {SDLK_PAGEDOWN, key::page_down}, {SDLK_INSERT, key::insert},
      {SDLK_DELETE, key::del},       {SDLK_MENU, key::context_menu}, {SDLK_APPLICATION, key::context_menu},
      {SDLK_LSHIFT, key::shift},     {SDLK_RCTRL, key::ctrl},       {SDLK_LALT, key::alt},
      {SDLK_F1, key::soft_left},     {SDLK_F2, key::soft_right},    {SDLK_F3, key::call_make},
      {SDLK_F4, key::call_end},      {SDLK_F6, key::volume_up},     {SDLK_F7, key::volume_down},
      {SDLK_F8, key::star},          {SDLK_F9, key::hash},          {SDLK_KP_MULTIPLY, key::star},
      {SDLK_F5, key::none},          {SDLK_F12, key::none},         {SDLK_CAPSLOCK, key::none},
  };
  for (const Case& c : cases) {
    // SDL_GetKeyName puts the key's name on any failing case.
    EXPECT_EQ(key_code(platform::sdl::virtual_key(c.sdl)), c.code) << SDL_GetKeyName(c.sdl);
  }
  // Keys without a code still carry their virtual key into the log.
  EXPECT_EQ(platform::sdl::virtual_key(SDLK_F5), 116u);
}

}  // namespace
