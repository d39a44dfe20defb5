// Places the words of a Text element on lines: wrapped (words move to the
// next line, words wider than a line are split by characters) or as one
// line, which right-aligned text starts with an ellipsis when it overflows,
// so that its end stays visible.
#pragma once
#include <vector>

#include "gfx/text_records.h"

enum class TextLineMode {
  wrap,        // as many lines as the words need
  one_line,    // words up to the one that reaches the available width
  every_word,  // one line with every word (an edit field scrolls it)
  right,       // one line holding the end of the text
};

// A label cut to its element: what shows ends in "…" after its last whole
// word that leaves room for it (inside a word only when not even the first
// word of the line does).
struct TextCut {
  bool ellipsis = false;  // a one-line text wider than its room is cut, and wrapped lines below height
  int32_t height = 0;     // wrapped lines that end below this are dropped (the first stays); < 1: none
};

// Rebuilds segments and lines; nothing is placed while there are no words
// or the room has no width. The cut applies to TextLineMode::wrap and
// TextLineMode::one_line.
void build_text_lines(const std::vector<TextWord>& words, const TextRoom& room, TextLineMode mode,
                      std::vector<TextSegment>& segments, std::vector<TextLine>& lines, TextCut cut = {});

// Total height of the lines.
int32_t lines_height(const std::vector<TextLine>& lines);
