// Draws one piece of text onto a RenderSurface: laid out in a box, rendered
// into a scratch copy of the box and copied back so that the pixels the text
// changed become opaque (MarkChangedBlitter).
#pragma once
#include <cstdint>
#include <string_view>

#include "gfx/color.h"
#include "gfx/point.h"

class Font;
class RenderSurface;

// Alignments, with the values of the skin attributes "halign" and "valign".
enum class HAlign : uint32_t { left = 0, center = 1, right = 2, justify = 3 };
enum class VAlign : uint32_t { top = 0, vcenter = 1, bottom = 2 };

// Stands for the visible part of the box (as clip_pos, its position; as
// clip_size, its size).
inline constexpr Point kVisiblePart{-1, -1};

// Draws text in the colour into the box pos .. pos + size: one line (wrap
// false; cut with "…" when too wide) or lines wrapped at words (wrap true;
// the last line that fits ends in "…" when text is left over), aligned in the
// box (justify draws as left; values outside the enumerations as left / top).
// Only pixels inside clip_pos .. clip_pos + clip_size change; the surface's
// own clip rectangle is not applied. Nothing happens for an empty text, a
// surface without buffer or the placeholder font.
void draw_text(const Font& font, RenderSurface& surface, Color colour, std::u16string_view text, Point pos,
               Point size, HAlign halign, VAlign valign, bool wrap, Point clip_pos = kVisiblePart,
               Point clip_size = kVisiblePart);

// Size of the scratch buffer kept between calls ((0,0) before the first).
Point draw_text_scratch_size();
