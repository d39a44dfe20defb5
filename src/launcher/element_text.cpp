#include "launcher/element_text.h"

#include "gfx/font_chars.h"
#include "gfx/font_layout.h"
#include "platform/utf.h"
#include "skin/button.h"

void show_text(Node& element, const std::u16string& text) {
  if (auto* button = dynamic_cast<Button*>(&element)) {
    button->set_caption(text);
  } else {
    element.set_text(element.name(), text);
  }
}

std::u16string shown_name(std::u16string_view name) {
  if (name.size() <= kShownNameLimit) return std::u16string(name);
  size_t cut = kShownNameLimit;
  if (splits_pair(name, cut)) --cut;
  return std::u16string(name.substr(0, cut)) + kEllipsis;
}

std::u16string decimal_text(int32_t number) { return platform::from_utf8(std::to_string(number)); }
