// The pieces a Text element lays its text out in: words as the text was
// written, segments (a word or a part of one placed on a line) and lines.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/color.h"
#include "gfx/font.h"
#include "gfx/point.h"

// One word of the text with the blanks and line feeds that follow it.
struct TextWord {
  Font font;
  Color color;
  std::u16string word;      // without its blanks and line feeds
  int32_t space_width = 0;  // one blank in the word's font
  int32_t spaces = 0;       // blanks after the word
  int32_t space_total = 0;  // spaces x space_width
  int32_t newlines = 0;     // line feeds after the blanks
  Point size;               // measured word; an empty word is as high as a blank
  int32_t descent = 0;
  int32_t chars = 0;        // characters of the source text: word, blanks, line feeds
};

// A word, or the part of one, placed on one line.
struct TextSegment {
  int32_t word = 0;            // index into the words
  int32_t first = 0;           // first character within the word
  int32_t count = 0;           // characters of the word it holds
  bool blanks_follow = false;  // the word's blanks come after this segment
  std::u16string text;         // what is drawn (the ellipsis holds no word characters)
  int32_t width = 0;
  int32_t height = 0;
  std::vector<int32_t> positions;  // running x after each character of text
};

struct TextLine {
  int32_t first_segment = 0;
  int32_t segment_count = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t descent = 0;  // the largest descent of its segments
};

// Room for text beside the two decorations of a Text element: each
// decoration takes its width from the element's width while the line's top
// lies above its bottom.
struct TextRoom {
  int32_t width = 0;  // the element's width
  Point left;         // width and height of the left decoration; (0, 0) for none
  Point right;

  int32_t left_at(int32_t y) const { return y < left.y ? left.x : 0; }
  int32_t right_at(int32_t y) const { return y < right.y ? right.x : 0; }
  bool beside_decoration(int32_t y) const { return left_at(y) != 0 || right_at(y) != 0; }
  int32_t available(int32_t y) const {
    return static_cast<int32_t>(int64_t(width) - left_at(y) - right_at(y));
  }
};
