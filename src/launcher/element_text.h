// Puts a text into a bound element whatever its kind: a button takes it as
// its caption, a text element by its own name.
#pragma once
#include <string>

#include "skin/node.h"

void show_text(Node& element, const std::u16string& text);
// The decimal form of a count.
std::u16string decimal_text(int32_t number);
// A counter's indicator: shown with the count in its "text" when the count
// is not 0, hidden otherwise.
void show_count(Node& indicator, int32_t count);
