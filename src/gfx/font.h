// Font: a shared handle of a FontRep (one platform font with its width cache),
// copied freely; the representation goes away with the last handle.
#pragma once
#include <atomic>
#include <cstdint>
#include <string_view>
#include <vector>

#include "gfx/font_desc.h"
#include "gfx/font_rep.h"
#include "gfx/point.h"

class Font {
 public:
  // Shares the process-wide placeholder (size 0, no platform face).
  Font();
  // screen_dpi, the screen's vertical dots per inch, is only logged.
  static Font create(const FontDesc& desc, int32_t screen_dpi = 96);
  // The default value of every "font" attribute: a copy of the placeholder.
  static const Font& default_font();

  Font(const Font& other);
  Font& operator=(const Font& other);
  ~Font();

  // Width = the sum of the characters' cached advance widths, height = the
  // font's height; an empty text gives (0, 0). With max_width >= 1, *fit is
  // the index of the first character at which the running sum exceeds it (the
  // text length when none does); otherwise the text length. *positions gets,
  // per UTF-16 code unit, the running sum up to and including it (a surrogate
  // pair is one character: its second half adds 0). Null outputs are skipped.
  Point measure(std::u16string_view text, int32_t max_width = 0, int32_t* fit = nullptr,
                int32_t* descent = nullptr, std::vector<int32_t>* positions = nullptr) const;

  // The size of the text laid out as the platform's text drawing lays it out:
  // lines split at line breaks only, width of the widest line, height of all
  // lines; (0, 0) for an empty text.
  Point extent(std::u16string_view text) const;

  FontRep& rep() const { return *rep_; }
  const FontDesc& desc() const { return rep_->desc(); }
  int32_t height() const { return rep_->height(); }
  int32_t descent() const { return rep_->descent(); }
  // Number of handles sharing the representation.
  int32_t use_count() const { return count_->load(); }
  friend bool operator==(const Font& a, const Font& b) { return a.rep_ == b.rep_; }

 private:
  Font(FontRep* rep, std::atomic<int32_t>* count);
  void release();

  FontRep* rep_;
  std::atomic<int32_t>* count_;  // allocated separately, shared by all handles
};
