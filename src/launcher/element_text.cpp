/*
 * Writes text into skin elements and formats counts and names for small places.
 */
#include "launcher/element_text.h"

#include "base/utf.h"
#include "gfx/font_chars.h"
#include "gfx/font_layout.h"
#include "widgets/button/button.h"

void show_text(Node& element, const std::u16string& text) {
  if (auto* button = dynamic_cast<Button*>(&element)) {
    button->set_caption(text);
  } else {
    element.set_text(element.name(), text);
  }
}

// Example: 42 gives "42", 100 gives "99+".
std::u16string badge_text(uint32_t count) { return count > 99 ? u"99+" : from_utf8(std::to_string(count)); }

void show_count(Node& indicator, int32_t count) {
  indicator.set_visible(count != 0);
  // A count of -1 reads as 4294967295 and shows "99+".
  if (Node* text = indicator.find_child(u"text")) show_text(*text, badge_text(static_cast<uint32_t>(count)));
}

std::u16string shown_name(std::u16string_view name) {
  if (name.size() <= kShownNameLimit) return std::u16string(name);
  size_t cut = kShownNameLimit;
  // When splits_pair reports that the cut falls inside a pair, the cut moves back one unit,
  // leaving 511 units before the ellipsis.
  if (splits_pair(name, cut)) --cut;
  return std::u16string(name.substr(0, cut)) + kEllipsis;
}
