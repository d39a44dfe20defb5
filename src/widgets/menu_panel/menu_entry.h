// One entry of a pop-up menu: what a menu provider hands to the menu panel
// for each row. Plain record; the panel copies it as a whole.
#pragma once
#include <string>

struct MenuEntry {
  std::u16string key;   // identity of the entry and its language-table key
  std::u16string text;  // shown unchanged instead of the translated key when not empty
  std::u16string data;  // belongs to the provider; the panel carries it along without reading it
  std::u16string row;   // skin record the row is built from; empty: the menu's default row
  bool enabled = true;
  bool separator = false;  // show the row's separator
  bool checked = false;    // show the row's check mark
};
