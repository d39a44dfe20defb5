// Glyph pictures beyond FreeType's grey coverage: colour bitmaps (emoji),
// glyphs of fixed-size strikes scaled to the line, and the box drawn for a
// character that no installed face has.
#pragma once
#include "platform/font_engine.h"

typedef struct FT_Bitmap_ FT_Bitmap;

namespace platform::fonts {

// Characters that are never drawn and take no room when no face has them:
// joiners, variation selectors, tags and other default-ignorable code points.
bool is_invisible(char32_t ch);

// The pixels of a colour (BGRA, pre-multiplied) FreeType bitmap: colours and
// coverage of `out`, whose placement is left as it is. False for another mode.
bool colour_glyph(const FT_Bitmap& bitmap, GlyphBitmap& out);

// Scales a glyph's picture and placement by `scale` (> 0), averaging the
// pixels each new pixel covers; at least one pixel stays.
void scale_glyph(GlyphBitmap& glyph, double scale);

// The box that stands for a missing character, standing on the baseline of
// a face with this ascent; its advance leaves a pixel on each side.
GlyphBitmap missing_glyph_box(int32_t ascent);
int32_t missing_glyph_advance(int32_t ascent);

}  // namespace platform::fonts
