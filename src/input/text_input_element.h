// A text field as the window host sees it while the field is being edited.
#pragma once
#include <string>

#include "platform/display.h"

class TextInputElement {
 public:
  virtual ~TextInputElement() = default;
  // Where the field is, in client coordinates.
  virtual platform::Rect text_input_rect() = 0;
  // Used only with an edit overlay (set_text_input with create on).
  virtual bool text_input_multiline() = 0;
  virtual std::u16string text_input_text() = 0;
  virtual void set_text_input_text(const std::u16string& text) = 0;
};
