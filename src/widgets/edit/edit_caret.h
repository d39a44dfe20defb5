// Where the caret of an edit field can stand, worked out from the word
// records and lines of its text. The caret is kept as the record it is in
// and the index of the record's character it follows (-1: before the first
// character of the text); a record's characters are its word, its blanks and
// its line feeds, and a surrogate pair counts as one character: the caret
// never stands between its halves.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/text_records.h"

struct CaretPlace {
  int32_t word = 0;
  int32_t index = -1;
  friend bool operator==(const CaretPlace&, const CaretPlace&) = default;
};

// One place of the caret on a line. A place at a line break shows twice: at
// the end of one line and at the start of the next.
struct CaretStop {
  CaretPlace place;
  int32_t line = 0;
  int32_t segment = -1;  // the segment the caret stands in; -1 on a line of no segments
  int32_t dx = 0;        // from that segment's left edge (from the line's start without one)
  int32_t x = 0;         // from the line's start, alignment and decorations aside
};

// The characters a record covers: its word, its blanks, its line feeds.
std::u16string record_chars(const TextWord& word);
// The text as the records show it.
std::u16string records_text(const std::vector<TextWord>& words);

// Code units of records_text() before the caret, and back.
int32_t caret_offset(const std::vector<TextWord>& words, CaretPlace caret);
CaretPlace caret_at_offset(const std::vector<TextWord>& words, int32_t offset);
// After the last character (-1 for an empty text).
CaretPlace caret_end(const std::vector<TextWord>& words);
// One character to the right (none past the end) or to the left (to -1 at
// the start).
CaretPlace caret_right(const std::vector<TextWord>& words, CaretPlace caret);
CaretPlace caret_left(const std::vector<TextWord>& words, CaretPlace caret);

// Typed text as the text element lays it out: a tab is four blanks, and
// without wrap a carriage return or line feed is a blank.
std::u16string prepare_typed(std::u16string_view text, bool wrap);

// Every place of the caret, line by line, left to right.
std::vector<CaretStop> caret_stops(const std::vector<TextWord>& words, const std::vector<TextSegment>& segments,
                                   const std::vector<TextLine>& lines);
// The stop showing the caret: its first one, or with `at_next_line` the one
// at the start of the next line when the caret ends a line. Null when the
// caret has no stop (the text is not laid out).
const CaretStop* find_stop(const std::vector<CaretStop>& stops, CaretPlace caret, bool at_next_line);
// The stop on `line` for x: before the first character whose middle lies
// right of x, after the last one when none does. Null when the line has none.
const CaretStop* stop_for_x(const std::vector<CaretStop>& stops, int32_t line, int32_t x);
