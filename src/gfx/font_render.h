// Draws a laid-out text into 16-bit pixels: anti-aliased glyphs blended in
// the text colour (colour glyphs, emoji, in their own), and the underline
// when the font has one.
#pragma once
#include <string_view>

#include "gfx/color.h"
#include "gfx/font_layout.h"
#include "gfx/point.h"

class FontRep;
class PixelBuffer;

// Draws into target, limited to (0,0) .. limit and to the buffer. The layout
// must be the one made for this text with this font.
void render_text(FontRep& font, std::u16string_view text, const TextLayout& layout, Color colour,
                 PixelBuffer& target, Point limit);
