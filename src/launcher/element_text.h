// Puts a text into a bound element whatever its kind: a button takes it as
// its caption, a text element by its own name.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "skin/node.h"

void show_text(Node& element, const std::u16string& text);
// A counter's badge: the count read as the unsigned 32-bit value it is
// stored as, "99+" above 99 (so 4294967295 never shows as "-1").
std::u16string badge_text(uint32_t count);
// A counter's indicator: shown with its badge text in its "text" when the
// count is not 0, hidden otherwise.
void show_count(Node& indicator, int32_t count);
// Names shown in small places (an icon's label, a menu's caption) are cut to
// this many code units and end in "…" when longer: such a place shows a few
// words only, and a name of a million characters must cost no more to lay out.
inline constexpr size_t kShownNameLimit = 512;
std::u16string shown_name(std::u16string_view name);
