// The native text entry placed over a field being edited: it takes the typed
// text and the editing keys, and the window host hands its whole text to the
// field after every change. It draws nothing; the field shows the text.
#pragma once
#include <cstdint>
#include <string>

class TextOverlay {
 public:
  TextOverlay(std::u16string text, bool multiline);

  const std::u16string& text() const { return text_; }
  size_t caret() const { return caret_; }  // code-unit index, the caret precedes text_[caret_]

  // Typed text at the caret; line breaks only in a multi-line overlay.
  // True when the text changed.
  bool insert(std::u16string_view typed);
  // An editing key (virtual key) going down; `changed` tells whether the text changed.
  // False for keys the overlay does not handle.
  bool key(uint32_t virtual_key, bool& changed);

 private:
  size_t previous(size_t index) const;
  size_t next(size_t index) const;

  std::u16string text_;
  size_t caret_;
  bool multiline_;
};
