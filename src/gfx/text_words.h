// Splits a text into the word records a Text element lays out: each word
// with the blanks and line feeds after it, measured in its font.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "gfx/text_records.h"

// True for the characters taken as blanks between words: the ASCII white
// space (tab to carriage return, blank) and the Unicode spaces and line
// separators, but not the no-break spaces, which hold words together.
bool is_text_blank(char16_t ch);

struct TextWords {
  std::vector<TextWord> words;
  // The width the text needs: the widest run between line feeds, or the
  // whole run when the text is not wrapped.
  int32_t text_width = 0;
};

// Tabs become four blanks; without wrap, carriage returns and line feeds
// become blanks too. Blanks at the start of a line are dropped unless a line
// feed follows them (they then make a record of their own with an empty
// word). An edit field keeps them all (keep_line_start_blanks), so that its
// records hold every character it was given.
TextWords build_text_words(std::u16string_view text, const Font& font, Color color, bool wrap,
                           bool keep_line_start_blanks = false);
