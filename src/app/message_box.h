// A message box drawn in the program's own window with the program's own
// fonts: a caption bar, the text wrapped at words to the box, and an OK
// button, centred on a dark screen. The toolkit's boxes draw with Latin-1
// fonts (Russian came out as garbage) and cut long lines; this one shows any
// text the fonts have glyphs for, whatever the locale.
#pragma once
#include <string>

#include "gfx/font.h"
#include "gfx/point.h"
#include "platform/event_queue.h"

class RenderSurface;

class MessageBox {
 public:
  // Fonts at twice the size on high-density screens (192 dpi or more).
  MessageBox(std::u16string caption, std::u16string text, int32_t dpi);

  // Places the box on a client area of this size; the text wraps to the
  // box's width and, when even the whole height is too little, ends in "…".
  void layout(Point client);
  void draw(RenderSurface& target) const;
  // True once the event answers the box: a press released on OK, or Enter,
  // Escape, Space or a soft key.
  bool answers(const platform::Event& event);

  Point box_pos() const { return box_pos_; }
  Point box_size() const { return box_size_; }
  Point button_pos() const { return button_pos_; }
  Point button_size() const { return button_size_; }
  // The text's box inside the message box.
  Point text_pos() const { return text_pos_; }
  Point text_size() const { return text_size_; }

 private:
  bool on_button(int32_t x, int32_t y) const;

  std::u16string caption_;
  std::u16string text_;
  int32_t scale_;
  Font font_;
  Font caption_font_;
  Point box_pos_, box_size_;
  Point caption_size_;
  Point text_pos_, text_size_;
  Point button_pos_, button_size_;
  bool pressed_ = false;  // the press began on OK
};
