/*
 * Keeps the text being edited and a caret that is an index in UTF-16 code units, and changes both
 * from typed text and editing keys. previous and next move by one character, stepping over a
 * surrogate pair, so moving or deleting never leaves half a pair.
 */
#include "app/text_overlay.h"

#include "gfx/font_chars.h"
#include "platform/virtual_keys.h"

// The caret starts after the last code unit, so typing appends to the existing text.
TextOverlay::TextOverlay(std::u16string text, bool multiline)
    : text_(std::move(text)), caret_(text_.size()), multiline_(multiline) {}

// Steps over a surrogate pair as one character.
size_t TextOverlay::previous(size_t index) const {
  if (index == 0) return 0;
  --index;
  if (splits_pair(text_, index)) --index;
  return index;
}

size_t TextOverlay::next(size_t index) const {
  if (index >= text_.size()) return text_.size();
  ++index;
  if (splits_pair(text_, index)) ++index;
  return index;
}

bool TextOverlay::insert(std::u16string_view typed) {
  std::u16string accepted;
  for (char16_t c : typed) {
    if (c == u'\r') continue;
    if (c == u'\n' && !multiline_) continue;
    // Other control characters below 0x20 are dropped; tab is kept, line feed only in a multi-line
    // overlay, and carriage return never, so a pasted "a\r\nb" becomes "a\nb" in a multi-line
    // overlay and "ab" in a single-line one.
    if (c < 0x20 && c != u'\n' && c != u'\t') continue;
    accepted.push_back(c);
  }
  if (accepted.empty()) return false;
  text_.insert(caret_, accepted);
  caret_ += accepted.size();
  return true;
}

bool TextOverlay::key(uint32_t virtual_key, bool& changed) {
  changed = false;
  switch (virtual_key) {
    case vk::back:
      if (caret_ > 0) {
        size_t from = previous(caret_);
        text_.erase(from, caret_ - from);
        caret_ = from;
        changed = true;
      }
      return true;
    case vk::del:
      if (caret_ < text_.size()) {
        text_.erase(caret_, next(caret_) - caret_);
        changed = true;
      }
      return true;
    case vk::left: caret_ = previous(caret_); return true;
    case vk::right: caret_ = next(caret_); return true;
    case vk::home: caret_ = 0; return true;
    case vk::end: caret_ = text_.size(); return true;
    case vk::enter:
      // A single-line overlay returns false, which leaves Enter to the caller.
      if (!multiline_) return false;
      changed = insert(u"\n");
      return true;
    default: return false;
  }
}
