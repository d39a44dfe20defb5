// Puts a text into a bound element whatever its kind: a button takes it as
// its caption, a text element by its own name.
#pragma once
#include <string>

#include "skin/node.h"

void show_text(Node& element, const std::u16string& text);
// Names shown in small places (an icon's label, a menu's caption) are cut to
// this many code units and end in "…" when longer: such a place shows a few
// words only, and a name of a million characters must cost no more to lay out.
inline constexpr size_t kShownNameLimit = 512;
std::u16string shown_name(std::u16string_view name);
// The decimal form of a count.
std::u16string decimal_text(int32_t number);
