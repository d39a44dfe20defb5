// The keys of the main screen that no button of the skin takes: Back brings
// the list back to its top (or ends a search, main_screen_search.cpp), the
// left soft key opens the main menu and the right one the profiles menu.
// While locked they do nothing.
#include "input/key_names.h"
#include "launcher/main_screen.h"

bool MainScreen::screen_key(const KeyEvent& event) {
  if (locked_) return false;
  if (searching_ && search_key(event)) return true;
  const bool down = event.pressed && event.first;
  switch (event.key) {
    case key::backspace:
      if (down) list_->scroll_to(0);
      return true;
    case key::soft_left:
      if (down) open_menu(u"MainMenu");
      return true;
    case key::soft_right:
      if (down) open_menu(u"ProfilesMenu");
      return true;
    default: return false;
  }
}
