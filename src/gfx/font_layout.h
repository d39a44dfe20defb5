// Lays a text out in a box the way the platform's text drawing does: lines
// split at line breaks, optionally wrapped at word boundaries, aligned in the
// box, with an ellipsis where the text does not fit. Widths come from the
// font's width cache, so layout and Font::measure always agree.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "gfx/point.h"

class Font;

// Format flags. "&" has no special meaning in texts (no prefix characters).
namespace text_format {
inline constexpr uint32_t left = 0x0;
inline constexpr uint32_t center = 0x1;
inline constexpr uint32_t right = 0x2;
inline constexpr uint32_t top = 0x0;
inline constexpr uint32_t vcenter = 0x4;
inline constexpr uint32_t bottom = 0x8;
// Lines wrap at blanks (and between ideographs) to the box width.
inline constexpr uint32_t word_break = 0x10;
// One line: line breaks are ordinary characters.
inline constexpr uint32_t single_line = 0x20;
// A text cut at the box's right edge or at its last line ends in "…".
inline constexpr uint32_t end_ellipsis = 0x40;
// A word wider than the box is cut and ends in "…".
inline constexpr uint32_t word_ellipsis = 0x80;
}  // namespace text_format

inline constexpr char16_t kEllipsis = u'\u2026';

struct LayoutLine {
  uint32_t begin = 0;     // code units [begin, end) of the text drawn on this line
  uint32_t end = 0;
  bool ellipsis = false;  // "…" is drawn after them
  int32_t width = 0;      // drawn width, the ellipsis included
  Point origin;           // top-left of the line relative to the box
};

struct TextLayout {
  std::vector<LayoutLine> lines;
  std::vector<int32_t> positions;  // running widths per code unit (Font::measure)
  int32_t ellipsis_width = 0;
  int32_t line_height = 0;
  Point size;  // widest line, height of all lines

  // Width of the code units [begin, end) of the laid-out text.
  int32_t width(uint32_t begin, uint32_t end) const {
    if (end <= begin) return 0;
    return positions[end - 1] - (begin > 0 ? positions[begin - 1] : 0);
  }
};

// Lays text out in a box of the given size with the format flags. The layout
// is rebuilt in place so that its vectors are reused from call to call.
void layout_text(const Font& font, std::u16string_view text, Point box, uint32_t format, TextLayout& out);

// Size of the text laid out without wrapping (line breaks split lines).
Point text_extent(const Font& font, std::u16string_view text);
