#include "gfx/text_lines.h"

#include <algorithm>
#include <climits>
#include <string_view>

#include "gfx/font_chars.h"
#include "gfx/font_layout.h"

namespace {

int32_t clamp32(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// Running widths of a word, measured once, so that each piece of a word
// wider than a line is found by a search instead of measuring its rest again
// (which made long words quadratic).
class WordWidths {
 public:
  WordWidths(const Font& font, std::u16string_view word) {
    std::vector<int32_t> positions;
    font.measure(word, 0, nullptr, nullptr, &positions);
    sums_.reserve(positions.size());
    uint32_t previous = 0;
    int64_t sum = 0;
    for (int32_t position : positions) {
      // Each step of the 32-bit running sum is one character's width, even where the sum wraps.
      sum += static_cast<uint32_t>(position) - previous;
      previous = static_cast<uint32_t>(position);
      sums_.push_back(sum);
    }
  }

  // Code units from `at` on whose running width stays within room.
  size_t fitting(size_t at, int32_t room) const {
    const int64_t base = at > 0 ? sums_[at - 1] : 0;
    const auto first = sums_.begin() + static_cast<std::ptrdiff_t>(at);
    return static_cast<size_t>(std::upper_bound(first, sums_.end(), base + room) - first);
  }

 private:
  std::vector<int64_t> sums_;
};

class LineBuilder {
 public:
  LineBuilder(const std::vector<TextWord>& words, const TextRoom& room, std::vector<TextSegment>& segments,
              std::vector<TextLine>& lines)
      : words_(words), room_(room), segments_(segments), lines_(lines) {
    skip_crowded_top();
  }

  void wrap() {
    for (size_t i = 0; i < words_.size(); ++i) {
      wrap_word(static_cast<int32_t>(i));
      if (words_[i].newlines > 0) break_lines(words_[i]);
    }
    if (!line_empty()) close_line(x_, line_height_, descent_);
    // The position after a final line feed has a line of its own.
    if (words_.back().newlines > 0) close_line(0, words_.back().size.y, 0);
  }

  // True when words were left out or the last one does not fit.
  bool one_line(bool every_word) {
    const int32_t room = room_.available(y_);
    int64_t total = 0;
    size_t i = 0;
    for (; i < words_.size(); ++i) {
      add_whole(static_cast<int32_t>(i));
      total += advance(static_cast<int32_t>(i));
      if (!every_word && total >= room) break;
    }
    close_fitted_line(clamp32(std::min<int64_t>(total, room)));
    if (i + 1 < words_.size()) return true;
    const size_t last = std::min(i, words_.size() - 1);
    return total - words_[last].space_total > room;
  }

  // Keeps the wrapped lines that end within `height`, the first one in any
  // case; true when lines holding text were dropped.
  bool cut_below(int32_t height) {
    size_t keep = 0;
    for (int64_t bottom = 0; keep < lines_.size() && bottom + lines_[keep].height <= height; ++keep)
      bottom += lines_[keep].height;
    keep = std::max<size_t>(keep, 1);
    if (keep >= lines_.size()) return false;
    const auto dropped = segments_.begin() + lines_[keep].first_segment;
    const bool text_dropped =
        std::any_of(dropped, segments_.end(), [](const TextSegment& segment) { return !segment.text.empty(); });
    segments_.erase(dropped, segments_.end());
    lines_.resize(keep);
    return text_dropped;
  }

  // Ends the last line with "…": after its last whole word that leaves room
  // for it, or, when not even its first word does, inside that word.
  void end_with_ellipsis() {
    TextLine& line = lines_.back();
    const int32_t room = room_.available(clamp32(int64_t(lines_height(lines_)) - line.height));
    const size_t first = static_cast<size_t>(line.first_segment);
    const size_t end = first + static_cast<size_t>(line.segment_count);
    if (first == end) return;
    const int32_t word = segments_[first].word;
    const int32_t ellipsis = words_[word].font.measure(std::u16string_view(&kEllipsis, 1)).x;
    size_t keep = first;
    int64_t kept_width = 0, x = 0;
    for (size_t s = first; s < end; ++s) {
      const TextSegment& segment = segments_[s];
      const int64_t right = x + segment.width;
      if (right + ellipsis > room) break;
      if (segment.blanks_follow) {
        keep = s + 1;
        kept_width = right;
      }
      x = right + (segment.blanks_follow ? words_[segment.word].space_total : 0);
    }
    if (keep == first) {
      cut_inside(segments_[first], std::max<int64_t>(room - ellipsis, 0));
      kept_width = segments_[first].width;
      keep = first + 1;
    }
    segments_.erase(segments_.begin() + static_cast<ptrdiff_t>(keep), segments_.end());
    segments_.back().blanks_follow = false;  // "…" follows the word without a gap
    add_segment(segments_.back().word, 0, 0, false, std::u16string(1, kEllipsis));
    line.segment_count = static_cast<int32_t>(segments_.size() - first);
    line.width = clamp32(kept_width + ellipsis);
  }

  void right() {
    const int32_t room = room_.available(y_);
    const int32_t n = static_cast<int32_t>(words_.size());
    int64_t sum = 0;
    int32_t k = n - 1;
    for (; k >= 0 && sum + advance(k) <= room; --k) sum += advance(k);
    if (k < 0) {
      for (int32_t i = 0; i < n; ++i) add_whole(i);
      close_fitted_line(clamp32(sum));
      return;
    }
    int64_t rest = room - sum;
    const std::u16string_view ellipsis(&kEllipsis, 1);
    const Point ellipsis_size = words_[k].font.measure(ellipsis);
    int32_t cut = k;
    if (ellipsis_size.x > rest && k != n - 1) {
      cut = k + 1;
      rest += advance(cut);
    }
    if (ellipsis_size.x > rest) return;
    add_segment(k, 0, 0, false, std::u16string(ellipsis));
    rest -= ellipsis_size.x;
    int64_t width = ellipsis_size.x;
    int32_t next = cut;
    if (advance(cut) > rest) {
      add_tail(cut, rest);
      width = room;
      next = cut + 1;
    }
    for (int32_t i = next; i < n; ++i) {
      add_whole(i);
      if (width != room) width += advance(i);
    }
    close_fitted_line(clamp32(width));
  }

 private:
  int64_t advance(int32_t i) const { return int64_t(words_[i].size.x) + words_[i].space_total; }
  bool line_empty() const { return segments_.size() == line_first_; }

  // When the two decorations leave no room between them, the text starts
  // below the lower one, or below both when one alone fills the width.
  void skip_crowded_top() {
    if (int64_t(room_.width) - room_.left.x - room_.right.x >= 1) return;
    const bool one_fills = room_.left.x >= room_.width || room_.right.x >= room_.width;
    close_line(0, one_fills ? std::max(room_.left.y, room_.right.y) : std::min(room_.left.y, room_.right.y), 0);
  }

  void wrap_word(int32_t i) {
    const TextWord& word = words_[i];
    const int32_t h = std::max(line_height_, word.size.y);
    const int32_t now = room_.available(y_);
    if (int64_t(x_) + word.size.x <= now) {
      add_whole(i);
      x_ = clamp32(int64_t(x_) + advance(i));
      line_height_ = h;
      descent_ = std::max(descent_, word.descent);
    } else if (word.size.x <= room_.available(clamp32(int64_t(y_) + h))) {
      // Beside a decoration the line may still be empty: it then takes the
      // word's height, so that the word moves below the decoration.
      close_line(std::min(now, x_), line_empty() ? h : line_height_, descent_);
      add_whole(i);
      x_ = clamp32(advance(i));
      line_height_ = word.size.y;
      descent_ = word.descent;
    } else {
      split_word(i, std::max(now - x_, 0));
    }
  }

  // Pieces of a word wider than a line, each as long as its line allows.
  void split_word(int32_t i, int32_t room) {
    const TextWord& word = words_[i];
    const std::u16string_view all(word.word);
    const WordWidths widths(word.font, all);
    size_t at = 0;
    while (true) {
      const std::u16string_view rest = all.substr(at);
      const size_t fit = widths.fitting(at, room);
      if (fit == rest.size()) {
        add_segment(i, static_cast<int32_t>(at), static_cast<int32_t>(fit), true, std::u16string(rest));
        x_ = clamp32(int64_t(segments_.back().width) + word.space_total);
        line_height_ = word.size.y;
        descent_ = word.descent;
        return;
      }
      if (fit > 0) {
        add_segment(i, static_cast<int32_t>(at), static_cast<int32_t>(fit), false,
                    std::u16string(rest.substr(0, fit)));
        close_line(room_.available(y_), std::max(line_height_, word.size.y), std::max(descent_, word.descent));
        at += fit;
      } else if (!line_empty()) {
        // Nothing fits after the words already on the line: go on below.
        close_line(std::min(room_.available(y_), x_), line_height_, descent_);
      } else if (room_.beside_decoration(y_) && word.size.y > 0) {
        close_line(0, word.size.y, 0);
      } else {
        // Not even one character fits a whole line: the rest is cut off.
        line_height_ = std::max(line_height_, word.size.y);
        return;
      }
      room = room_.available(y_);
    }
  }

  // Line feeds after a word end its line; each further one adds an empty line.
  void break_lines(const TextWord& word) {
    const int32_t h = line_empty() ? std::max(line_height_, word.size.y) : line_height_;
    close_line(std::min(room_.available(y_), x_), h, descent_);
    for (int32_t n = 1; n < word.newlines; ++n) close_line(0, h, 0);
  }

  // Shortens a segment to the characters that fit `room`, never between the
  // two halves of a surrogate pair.
  void cut_inside(TextSegment& segment, int64_t room) {
    const TextWord& word = words_[segment.word];
    size_t fit = WordWidths(word.font, segment.text).fitting(0, clamp32(room));
    if (fit < segment.text.size() && splits_pair(segment.text, fit)) --fit;
    segment.text.resize(fit);
    segment.count = static_cast<int32_t>(fit);
    segment.blanks_follow = false;
    const Point size = word.font.measure(segment.text, 0, nullptr, nullptr, &segment.positions);
    segment.width = size.x;
  }

  // The longest tail of the word narrower than the room left beside its
  // blanks, followed by them; nothing when the blanks alone fill the room.
  void add_tail(int32_t i, int64_t rest) {
    const TextWord& word = words_[i];
    if (word.space_total >= rest) return;
    const int64_t limit = rest - word.space_total;
    const std::u16string_view all(word.word);
    word.font.measure(all, 0, nullptr, nullptr, &positions_);
    const int64_t total = all.empty() ? 0 : positions_[all.size() - 1];
    size_t from = 0;
    while (from < all.size() &&
           (total - (from > 0 ? positions_[from - 1] : 0) >= limit || is_low_surrogate(all[from]))) {
      ++from;
    }
    add_segment(i, static_cast<int32_t>(from), static_cast<int32_t>(all.size() - from), true,
                std::u16string(all.substr(from)));
  }

  void add_whole(int32_t i) {
    const TextWord& word = words_[i];
    add_segment(i, 0, static_cast<int32_t>(word.word.size()), true, word.word);
  }

  void add_segment(int32_t i, int32_t first, int32_t count, bool blanks_follow, std::u16string text) {
    const TextWord& word = words_[i];
    TextSegment segment;
    segment.word = i;
    segment.first = first;
    segment.count = count;
    segment.blanks_follow = blanks_follow;
    const Point size = word.font.measure(text, 0, nullptr, nullptr, &segment.positions);
    segment.text = std::move(text);
    segment.width = size.x;
    segment.height = segment.text.empty() ? word.size.y : size.y;
    segments_.push_back(std::move(segment));
  }

  // Closes a one-line layout: as high as its highest segment.
  void close_fitted_line(int32_t width) {
    int32_t height = 0, descent = 0;
    for (size_t s = line_first_; s < segments_.size(); ++s) {
      height = std::max(height, segments_[s].height);
      descent = std::max(descent, words_[segments_[s].word].descent);
    }
    close_line(width, height, descent);
  }

  void close_line(int32_t width, int32_t height, int32_t descent) {
    TextLine line;
    line.first_segment = static_cast<int32_t>(line_first_);
    line.segment_count = static_cast<int32_t>(segments_.size() - line_first_);
    line.width = width;
    line.height = height;
    line.descent = descent;
    lines_.push_back(line);
    y_ = clamp32(int64_t(y_) + height);
    line_first_ = segments_.size();
    x_ = line_height_ = descent_ = 0;
  }

  const std::vector<TextWord>& words_;
  const TextRoom& room_;
  std::vector<TextSegment>& segments_;
  std::vector<TextLine>& lines_;
  std::vector<int32_t> positions_;
  size_t line_first_ = 0;
  int32_t y_ = 0;  // top of the current line
  int32_t x_ = 0;  // width used on the current line, blanks included
  int32_t line_height_ = 0;
  int32_t descent_ = 0;
};

}  // namespace

void build_text_lines(const std::vector<TextWord>& words, const TextRoom& room, TextLineMode mode,
                      std::vector<TextSegment>& segments, std::vector<TextLine>& lines, TextCut cut) {
  segments.clear();
  lines.clear();
  if (words.empty() || room.width <= 0) return;
  LineBuilder builder(words, room, segments, lines);
  switch (mode) {
    case TextLineMode::wrap:
      builder.wrap();
      if (cut.ellipsis && cut.height >= 1 && builder.cut_below(cut.height)) builder.end_with_ellipsis();
      break;
    case TextLineMode::one_line:
      if (builder.one_line(false) && cut.ellipsis) builder.end_with_ellipsis();
      break;
    case TextLineMode::every_word: builder.one_line(true); break;
    case TextLineMode::right: builder.right(); break;
  }
}

int32_t lines_height(const std::vector<TextLine>& lines) {
  int64_t total = 0;
  for (const TextLine& line : lines) total += line.height;
  return clamp32(total);
}
