/*
 * Builds a TextLayout in three steps. First the running width of every code unit goes into
 * positions. Then Builder splits the text into lines and trims them to the box height. Finally
 * place_lines() aligns the lines and sums the size. Every width is a difference of two positions,
 * so no text is measured twice.
 */
#include "gfx/font_layout.h"

#include <algorithm>

#include "gfx/font.h"
#include "gfx/font_chars.h"

namespace {

bool is_blank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\u3000'; }
bool is_line_break(char16_t c) { return c == u'\n' || c == u'\r'; }

// Ideographic and syllabic scripts written without blanks may wrap between
// any two of their characters.
bool breaks_anywhere(char16_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF);
}

class Builder {
 public:
  Builder(std::u16string_view text, Point box, uint32_t format, TextLayout& out)
      : text_(text), box_(box), format_(format), out_(out) {}

  void lay_out() {
    if (format_ & text_format::single_line) {
      // The whole text, line breaks included, becomes one line. It is cut with an ellipsis only
      // when an ellipsis flag is set and the line is wider than the box.
      add_fitted(0, static_cast<uint32_t>(text_.size()), format_ & (text_format::end_ellipsis | text_format::word_ellipsis));
    } else {
      lay_out_paragraphs();
      limit_to_box_height();
    }
    place_lines();
  }

 private:
  void lay_out_paragraphs() {
    const uint32_t n = static_cast<uint32_t>(text_.size());
    uint32_t p = 0;
    while (true) {
      uint32_t q = p;
      while (q < n && !is_line_break(text_[q])) ++q;
      if (format_ & text_format::word_break) {
        wrap(p, q);
      } else {
        add_line(p, q, false, out_.width(p, q));
      }
      if (q == n) break;
      // A CR LF pair counts as one break. A text ending in a break gets a last, empty line: "a"
      // and a line feed give [0, 1) and [2, 2).
      p = q + ((text_[q] == u'\r' && q + 1 < n && text_[q + 1] == u'\n') ? 2 : 1);
    }
  }

  // One word with the blanks after it; ideographs are words of one character.
  struct Piece {
    uint32_t begin, word_end, end;
  };

  // Example: in "ab  x" the piece at 0 is {0, 2, 4}. A piece starting at a blank has word_end ==
  // begin.
  Piece next_piece(uint32_t at, uint32_t stop) const {
    uint32_t e = at;
    if (e < stop && !is_blank(text_[e]) && breaks_anywhere(text_[e])) {
      ++e;
    } else {
      while (e < stop && !is_blank(text_[e]) && !breaks_anywhere(text_[e])) ++e;
    }
    uint32_t b = e;
    while (b < stop && is_blank(text_[b])) ++b;
    return {at, e, b};
  }

  // Greedy wrapping: a line takes whole words while the width from its begin to the new word's end
  // fits room. Example with room 50, "aaa" and "bbb" 30 wide and a 10-wide blank: width(0, 7) is
  // 70, so the lines are [0, 3) and [4, 7), and the blank belongs to neither line.
  void wrap(uint32_t p, uint32_t q) {
    if (p == q) {
      add_line(p, p, false, 0);
      return;
    }
    const int32_t room = box_.x;
    uint32_t line_begin = p, visible_end = p;
    bool empty = true;
    for (uint32_t at = p; at < q;) {
      const Piece piece = next_piece(at, q);
      at = piece.end;
      if (piece.word_end == piece.begin) continue;  // blanks opening the paragraph stay with its first word
      if (!empty && out_.width(line_begin, piece.word_end) > room) {
        add_line(line_begin, visible_end, false, out_.width(line_begin, visible_end));
        line_begin = visible_end = piece.begin;
        empty = true;
      }
      if (empty && out_.width(line_begin, piece.word_end) > room && (format_ & text_format::word_ellipsis)) {
        // A word wider than the box: cut it; the rest of the word is not shown.
        add_with_ellipsis(line_begin, piece.word_end);
        line_begin = visible_end = piece.end;
        continue;
      }
      visible_end = piece.word_end;
      empty = false;
    }
    // No line follows a word that was cut with an ellipsis. line_begin == p keeps a paragraph of
    // only blanks as one empty line.
    if (!empty || line_begin == p) add_line(line_begin, visible_end, false, out_.width(line_begin, visible_end));
  }

  // A line that must fit the box width: cut before the first character that
  // does not fit, leaving room for the ellipsis, when `cut` allows it.
  void add_fitted(uint32_t begin, uint32_t end, bool cut) {
    const int32_t full = out_.width(begin, end);
    if (!cut || full <= box_.x) {
      add_line(begin, end, false, full);
      return;
    }
    add_with_ellipsis(begin, end);
  }

  // Steps back one code unit at a time until text plus ellipsis fits without splitting a surrogate
  // pair, then drops the blanks before the ellipsis. If nothing fits, the line is the ellipsis
  // alone.
  void add_with_ellipsis(uint32_t begin, uint32_t end) {
    uint32_t e = end;
    while (e > begin && (out_.width(begin, e) + out_.ellipsis_width > box_.x || splits_pair(text_, e))) --e;
    while (e > begin && is_blank(text_[e - 1])) --e;
    add_line(begin, e, true, out_.width(begin, e) + out_.ellipsis_width);
  }

  void add_line(uint32_t begin, uint32_t end, bool ellipsis, int32_t width) {
    LayoutLine line;
    line.begin = begin;
    line.end = end;
    line.ellipsis = ellipsis;
    line.width = width;
    out_.lines.push_back(line);
  }

  // With an end ellipsis, only whole lines are kept and the last one says
  // that more text follows.
  void limit_to_box_height() {
    // Example: a box 50 high with 16-pixel lines keeps 3 lines, and the third is cut again to make
    // room for the ellipsis. A box lower than one line still keeps one line.
    if (!(format_ & text_format::end_ellipsis) || out_.line_height < 1) return;
    const size_t room = static_cast<size_t>(std::max(1, box_.y / out_.line_height));
    if (out_.lines.size() <= room) return;
    out_.lines.resize(room);
    LayoutLine last = out_.lines.back();
    out_.lines.pop_back();
    if (last.ellipsis) {
      out_.lines.push_back(last);
    } else {
      add_with_ellipsis(last.begin, last.end);
    }
  }

  void place_lines() {
    const int32_t h = out_.line_height;
    const int32_t total = static_cast<int32_t>(out_.lines.size()) * h;
    int32_t y = 0;
    // bottom wins over vcenter, and right wins over center. Text larger than the box gets negative
    // origins.
    if (format_ & text_format::vcenter) y = (box_.y - total) / 2;
    if (format_ & text_format::bottom) y = box_.y - total;
    int32_t widest = 0;
    for (LayoutLine& line : out_.lines) {
      int32_t x = 0;
      if (format_ & text_format::center) x = (box_.x - line.width) / 2;
      if (format_ & text_format::right) x = box_.x - line.width;
      line.origin = {x, y};
      y += h;
      widest = std::max(widest, line.width);
    }
    out_.size = {widest, total};
  }

  std::u16string_view text_;
  Point box_;
  uint32_t format_;
  TextLayout& out_;
};

}  // namespace

void layout_text(const Font& font, std::u16string_view text, Point box, uint32_t format, TextLayout& out) {
  out.lines.clear();
  out.size = {0, 0};
  out.line_height = font.height();
  // measure() resizes positions to the text's length, so an empty text leaves it empty and
  // produces no lines.
  font.measure(text, 0, nullptr, nullptr, &out.positions);
  out.ellipsis_width = 0;
  if (text.empty()) return;
  if (format & (text_format::end_ellipsis | text_format::word_ellipsis)) {
    out.ellipsis_width = font.measure(std::u16string_view(&kEllipsis, 1)).x;
  }
  Builder(text, box, format, out).lay_out();
}

Point text_extent(const Font& font, std::u16string_view text) {
  if (text.empty()) return {0, 0};
  thread_local TextLayout layout;
  // Without word_break the box width is unused and size ignores the origins, so a 1 × 1 box is
  // enough. The thread-local layout reuses its vectors.
  layout_text(font, text, {1, 1}, text_format::vcenter, layout);
  return layout.size;
}
