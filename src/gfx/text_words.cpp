/*
 * Turns a string into TextWord records. prepare rewrites tabs (and, without wrap, line breaks) as
 * blanks; Tokenizer walks the prepared text once, cutting it into records of a word, its following
 * blanks and its following line feeds; needed_width then sums the measured records into the width
 * the text asks for. The Tokenizer holds a view of the prepared string and a reference to the
 * font, so both must outlive its run(), which build_text_words ensures by keeping them local.
 */
#include "gfx/text_words.h"

#include <algorithm>
#include <climits>
#include <string>

namespace {

constexpr char16_t kLineFeed = u'\n';
constexpr std::u16string_view kTabBlanks = u"    ";

std::u16string prepare(std::u16string_view text, bool wrap) {
  std::u16string out;
  out.reserve(text.size());
  for (char16_t ch : text) {
    if (ch == u'\t') {
      out += kTabBlanks;
    } else if (!wrap && (ch == u'\r' || ch == kLineFeed)) {
      out += u' ';
    } else {
      out += ch;
    }
  }
  return out;
}

class Tokenizer {
 public:
  Tokenizer(std::u16string_view text, const Font& font, Color color, bool keep_line_start_blanks)
      : text_(text), font_(font), color_(color), keep_line_start_blanks_(keep_line_start_blanks) {
    // A blank is measured once: its width prices every record's spaces and its height stands in
    // for empty words.
    const Point blank = font.measure(u" ");
    space_width_ = blank.x;
    blank_height_ = blank.y;
  }

  std::vector<TextWord> run() {
    leading_line_feeds();
    while (pos_ < text_.size()) {
      // at_line_start_ starts true, so blanks opening the text go too; a false return means only
      // blanks were left, and they make no record.
      if (at_line_start_ && !keep_line_start_blanks_ && !skip_line_start_blanks()) break;
      next_record();
    }
    return std::move(words_);
  }

 private:
  bool blank(size_t at) const { return is_text_blank(text_[at]); }
  bool line_feed(size_t at) const { return text_[at] == kLineFeed; }

  void leading_line_feeds() {
    size_t end = pos_;
    while (end < text_.size() && line_feed(end)) ++end;
    if (end == pos_) return;
    add(u"", 0, static_cast<int32_t>(end - pos_));
    pos_ = end;
  }

  // Blanks opening a line are dropped, unless a line feed follows them.
  // False when the text ends in them.
  bool skip_line_start_blanks() {
    size_t end = pos_;
    while (end < text_.size() && blank(end) && !line_feed(end)) ++end;
    // Blanks before a line feed stay in place, and next_record turns them into an empty word with
    // them as spaces: "a\n  \nb" gives a record "" with two spaces and one line feed.
    if (end < text_.size() && line_feed(end)) return true;
    pos_ = end;
    return pos_ < text_.size();
  }

  void next_record() {
    const size_t start = pos_;
    while (pos_ < text_.size() && !blank(pos_)) ++pos_;
    const std::u16string_view word = text_.substr(start, pos_ - start);
    int32_t spaces = 0, newlines = 0;
    for (; pos_ < text_.size() && blank(pos_) && !line_feed(pos_); ++pos_) ++spaces;
    for (; pos_ < text_.size() && line_feed(pos_); ++pos_) ++newlines;
    at_line_start_ = newlines > 0;
    add(word, spaces, newlines);
  }

  void add(std::u16string_view word, int32_t spaces, int32_t newlines) {
    TextWord record;
    record.font = font_;
    record.color = color_;
    record.word = word;
    record.space_width = space_width_;
    record.spaces = spaces;
    // Clamped so that many blanks in a wide font cannot overflow the 32-bit total.
    record.space_total = static_cast<int32_t>(std::clamp<int64_t>(int64_t(spaces) * space_width_, 0, INT32_MAX));
    record.newlines = newlines;
    record.size = word.empty() ? Point(0, blank_height_) : font_.measure(word);
    record.descent = font_.descent();
    // With keep_line_start_blanks nothing is skipped, so the chars of all records add up to the
    // prepared text's length, each tab counted as four.
    record.chars = static_cast<int32_t>(word.size()) + spaces + newlines;
    words_.push_back(std::move(record));
  }

  std::u16string_view text_;
  const Font& font_;
  Color color_;
  bool keep_line_start_blanks_;
  int32_t space_width_ = 0;
  int32_t blank_height_ = 0;
  size_t pos_ = 0;
  bool at_line_start_ = true;
  std::vector<TextWord> words_;
};

int32_t needed_width(const std::vector<TextWord>& words, bool wrap) {
  int64_t widest = 0, running = 0;
  for (const TextWord& word : words) {
    running += int64_t(word.size.x) + word.space_total;
    // Trailing blanks count toward a run. Example: "ab" (20) with one blank (5), "cd" (20) with a
    // line feed, then "e" (10) give runs 45 and 10, so 45.
    if (wrap && word.newlines > 0) {
      widest = std::max(widest, running);
      running = 0;
    }
  }
  return static_cast<int32_t>(std::min<int64_t>(std::max(widest, running), INT32_MAX));
}

}  // namespace

bool is_text_blank(char16_t ch) {
  if ((ch >= 0x09 && ch <= 0x0D) || ch == 0x20 || ch == 0x85) return true;
  if (ch < 0x1680) return false;
  return ch == 0x1680 || (ch >= 0x2000 && ch <= 0x200A && ch != 0x2007) || ch == 0x2028 || ch == 0x2029 ||
         ch == 0x205F || ch == 0x3000;
}

TextWords build_text_words(std::u16string_view text, const Font& font, Color color, bool wrap,
                           bool keep_line_start_blanks) {
  const std::u16string prepared = prepare(text, wrap);
  TextWords out;
  out.words = Tokenizer(prepared, font, color, keep_line_start_blanks).run();
  out.text_width = needed_width(out.words, wrap);
  return out;
}
