/*
 * Converts between a caret place (record, index of the character it follows) and flat offsets into
 * the records' text, and steps the caret one code point at a time. caret_stops turns the laid-out
 * lines and segments into a list of stops sorted by line. find_stop and stop_for_x search that
 * list to draw the caret or to place it under a pointer.
 */
#include "widgets/edit/edit_caret.h"

#include <algorithm>

#include "gfx/font_chars.h"

namespace {

int32_t chars_of(const TextWord& word) { return static_cast<int32_t>(record_chars(word).size()); }

// The place just before the character `first` of record `word`.
CaretPlace place_before(const std::vector<TextWord>& words, int32_t word, int32_t first) {
  // Inside a record the place is the preceding character. Before the first character of record 0
  // it is the text start (-1). Otherwise it is the last character of the previous record: with
  // records "ab " and "cd", place_before(words, 1, 0) gives {0, 2}.
  if (first > 0) return {word, first - 1};
  if (word == 0) return {0, -1};
  return {word - 1, chars_of(words[word - 1]) - 1};
}

}  // namespace

std::u16string record_chars(const TextWord& word) {
  std::u16string chars = word.word;
  chars.append(static_cast<size_t>(std::max(word.spaces, 0)), u' ');
  chars.append(static_cast<size_t>(std::max(word.newlines, 0)), u'\n');
  return chars;
}

std::u16string records_text(const std::vector<TextWord>& words) {
  std::u16string text;
  for (const TextWord& word : words) text += record_chars(word);
  return text;
}

int32_t caret_offset(const std::vector<TextWord>& words, CaretPlace caret) {
  int32_t offset = 0;
  // Counts whole records before the caret, with the record number clamped to the record count.
  // Then it adds index + 1: with records "ab " and "cd", {1, 0} gives 3 + 0 + 1 = 4.
  const int32_t last = std::min<int32_t>(caret.word, static_cast<int32_t>(words.size()));
  for (int32_t i = 0; i < last; ++i) offset += chars_of(words[i]);
  return offset + caret.index + 1;
}

CaretPlace caret_at_offset(const std::vector<TextWord>& words, int32_t offset) {
  // A non-positive offset or an empty text gives the default place {0, -1}, the text start.
  if (offset <= 0 || words.empty()) return {};
  int32_t start = 0;
  for (size_t i = 0; i < words.size(); ++i) {
    const int32_t chars = chars_of(words[i]);
    // An offset on a record boundary maps to the end of the earlier record: offset 3 with "ab "
    // first gives {0, 2}, never {1, -1}. Offsets past the text fall through to caret_end.
    if (offset <= start + chars) return {static_cast<int32_t>(i), offset - start - 1};
    start += chars;
  }
  return caret_end(words);
}

CaretPlace caret_end(const std::vector<TextWord>& words) {
  if (words.empty()) return {};
  return {static_cast<int32_t>(words.size() - 1), chars_of(words.back()) - 1};
}

CaretPlace caret_right(const std::vector<TextWord>& words, CaretPlace caret) {
  if (caret.word < 0 || static_cast<size_t>(caret.word) >= words.size()) return caret;
  const std::u16string chars = record_chars(words[caret.word]);
  const size_t next = static_cast<size_t>(caret.index + 1);
  // The character after the caret is still in this record. The caret jumps to the last code unit
  // of the code point starting there, so a pair is crossed whole.
  if (next < chars.size()) return {caret.word, static_cast<int32_t>(next + code_point_at(chars, next).units - 1)};
  // At the end of the last record the caret stays where it is.
  if (static_cast<size_t>(caret.word) + 1 >= words.size()) return caret;
  const std::u16string following = record_chars(words[caret.word + 1]);
  return {caret.word + 1, static_cast<int32_t>(code_point_at(following, 0).units - 1)};
}

CaretPlace caret_left(const std::vector<TextWord>& words, CaretPlace caret) {
  if (caret.index < 0 || caret.word < 0 || static_cast<size_t>(caret.word) >= words.size()) return caret;
  const std::u16string chars = record_chars(words[caret.word]);
  const size_t at = static_cast<size_t>(caret.index);
  // Steps over two units when splits_pair holds at the caret's index, else one. caret.index + 1 -
  // units is the first unit of the stepped-over character, and the caret goes just before it.
  const int32_t units = at >= 1 && at < chars.size() && splits_pair(chars, at) ? 2 : 1;
  return place_before(words, caret.word, caret.index + 1 - units);
}

std::u16string prepare_typed(std::u16string_view text, bool wrap) {
  std::u16string out;
  for (char16_t ch : text) {
    if (ch == u'\t') {
      out += u"    ";
    } else if (!wrap && (ch == u'\r' || ch == u'\n')) {
      out += u' ';
    } else {
      out += ch;
    }
  }
  return out;
}

std::vector<CaretStop> caret_stops(const std::vector<TextWord>& words, const std::vector<TextSegment>& segments,
                                   const std::vector<TextLine>& lines) {
  std::vector<CaretStop> stops;
  for (size_t l = 0; l < lines.size(); ++l) {
    const int32_t line = static_cast<int32_t>(l);
    int32_t x = 0;
    bool line_open = true;  // no character of the line placed yet
    for (int32_t k = 0; k < lines[l].segment_count; ++k) {
      const int32_t s = lines[l].first_segment + k;
      const TextSegment& segment = segments[s];
      const TextWord& word = words[segment.word];
      // A segment covering no characters but showing text is an ellipsis. It gets no stops, but
      // its width still advances x.
      const bool ellipsis = segment.count == 0 && !segment.text.empty();
      if (!ellipsis) {
        // Only the line's first drawn segment adds the stop before its first character, at the
        // line start.
        if (line_open) stops.push_back({place_before(words, segment.word, segment.first), line, s, 0, x});
        line_open = false;
        for (size_t i = 0; i < segment.text.size();) {
          const size_t last = i + code_point_at(segment.text, i).units - 1;
          // Each code point gives one stop, keyed by its last unit and placed at that unit's
          // position in the segment.
          const int32_t dx = segment.positions[last];
          stops.push_back({{segment.word, segment.first + static_cast<int32_t>(last)}, line, s, dx, x + dx});
          i = last + 1;
        }
      }
      if (segment.blanks_follow && !ellipsis) {
        const int32_t length = static_cast<int32_t>(word.word.size());
        for (int32_t b = 0; b < word.spaces; ++b) {
          // One stop after each blank: with segment width 20 and blank width 5, two blanks give dx
          // 25 and 30.
          const int32_t dx = segment.width + (b + 1) * word.space_width;
          stops.push_back({{segment.word, length + b}, line, s, dx, x + dx});
        }
        // A line feed puts the caret at the start of a line below.
        for (int32_t n = 0; n < word.newlines; ++n) {
          stops.push_back({{segment.word, length + word.spaces + n}, line + 1 + n, -1, 0, 0});
        }
      }
      x += segment.width + (segment.blanks_follow ? word.space_total : 0);
    }
  }
  // The stable sort moves the line-feed stops onto their later lines and keeps each line's stops
  // in the order they were made.
  std::stable_sort(stops.begin(), stops.end(), [](const CaretStop& a, const CaretStop& b) { return a.line < b.line; });
  std::vector<CaretStop> unique;
  for (const CaretStop& stop : stops) {
    // Drops line-feed stops that point to a line past the last laid-out one.
    if (stop.line >= static_cast<int32_t>(lines.size())) continue;
    if (!unique.empty() && unique.back().line == stop.line && unique.back().place == stop.place) {
      // When the same place repeats on a line, one stop is kept. A kept stop without a segment is
      // replaced by the repeat.
      if (unique.back().segment < 0) unique.back() = stop;
      continue;
    }
    unique.push_back(stop);
  }
  return unique;
}

const CaretStop* find_stop(const std::vector<CaretStop>& stops, CaretPlace caret, bool at_next_line) {
  const CaretStop* found = nullptr;
  for (const CaretStop& stop : stops) {
    if (stop.place != caret) continue;
    if (!found) {
      found = &stop;
      if (!at_next_line) break;
    } else if (stop.line == found->line + 1) {
      return &stop;
    }
  }
  return found;
}

const CaretStop* stop_for_x(const std::vector<CaretStop>& stops, int32_t line, int32_t x) {
  const CaretStop* previous = nullptr;
  for (const CaretStop& stop : stops) {
    if (stop.line != line) continue;
    if (previous) {
      // The midpoint between neighbouring stops, rounded half up. With stops at x 0, 10 and 20, x
      // = 4 picks the stop at 0 (midpoint 5) and x = 6 picks the stop at 10 (midpoint 15).
      const int32_t middle = static_cast<int32_t>(previous->x + (stop.x - previous->x) * 0.5 + 0.5);
      if (middle > x) return previous;
    }
    previous = &stop;
  }
  return previous;
}
