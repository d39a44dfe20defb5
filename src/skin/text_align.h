// The alignment words of text elements ("halign", "valign"), matched exactly.
#pragma once
#include <string_view>

#include "gfx/draw_text.h"

// "LEFT", "CENTER", "RIGHT", "JUSTIFY"; CENTER for any other word.
HAlign parse_halign(std::u16string_view word);
// "TOP", "VCENTER", "BOTTOM"; VCENTER for any other word.
VAlign parse_valign(std::u16string_view word);
