// What a pop-up menu asks of the screen that owns it: the entries of the
// page for a key. The menu knows nothing of what entries do: a tapped entry
// is asked for with its own key, and the provider acts on it and answers
// with the next page, the same page again, or nothing (the menu closes).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "widgets/menu_panel/menu_entry.h"

class MenuProvider {
 public:
  virtual ~MenuProvider() = default;
  // `caption` comes in as the page's default caption (the entry's text or
  // the translated key) and may be changed or emptied; `entries` comes in
  // empty. `context` is the value the menu was made with.
  virtual void get_entries(uint32_t context, const std::u16string& key, std::u16string& caption,
                           std::vector<MenuEntry>& entries) = 0;
};
