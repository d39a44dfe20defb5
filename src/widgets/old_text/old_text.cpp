/*
 * Keeps one string with its font, color and alignment, and draws it with draw_text clipped to the
 * surface. The text's extent is measured lazily and cached in text_size_, where -1 marks it as
 * unmeasured. Any change of text or font resets the cache. With grow_ set, a text change marks the
 * layout stale because the measure depends on the text; otherwise only a repaint is requested.
 */
#include "widgets/old_text/old_text.h"

#include <algorithm>

#include "skin/properties.h"
#include "skin/text_align.h"

OldText::~OldText() = default;

void OldText::load(const Properties& skin, NodeRecord record) {
  Node::load(skin, record);
  font_ = skin.get_font(record, u"font", Font::default_font());
  text_ = skin.translate(skin.get_string(record, u"text", u""));
  grow_ = skin.get_integer(record, u"grow", 0) != 0;
  color_ = skin.get_color(record, u"color", Color(0, 0, 0));
  halign_ = parse_halign(skin.get_string(record, u"halign", u""));
  valign_ = parse_valign(skin.get_string(record, u"valign", u""));
  wrap_ = skin.get_integer(record, u"wrap", 0) != 0;
  // A reload may change the font or the text, so the cached extent is dropped.
  text_size_ = Point(-1, -1);
}

void OldText::set_text(std::u16string_view name, const std::u16string& text) {
  if (name == this->name()) set_text(text);
  // Called for every name, so the text reaches the descendants too.
  Node::set_text(name, text);
}

void OldText::set_text(const std::u16string& text) {
  // Setting the same text again costs neither a measurement nor a repaint.
  if (text == text_) return;
  text_ = text;
  text_size_ = Point(-1, -1);
  if (grow_) {
    mark_stale_up();
  } else {
    mark_dirty_up();
  }
}

void OldText::set_font(const Font& font) {
  font_ = font;
  text_size_ = Point(-1, -1);
  mark_stale_up();
  mark_dirty_up();
}

void OldText::set_color(Color color) {
  color_ = color;
  mark_dirty_up();
}

void OldText::set_grow(bool grow) {
  grow_ = grow;
  mark_stale_up();
}

Point OldText::text_size() {
  // Measured on first use after a reset. The x of -1 is the unmeasured mark.
  if (text_size_.x == -1) text_size_ = font_.extent(text_);
  return text_size_;
}

void OldText::measure_x(int32_t& preferred, int32_t& minimum) {
  Node::measure_x(preferred, minimum);
  if (grow_) preferred = std::max(preferred, text_size().x);
}

void OldText::measure_y(int32_t& preferred, int32_t& minimum) {
  Node::measure_y(preferred, minimum);
  if (!grow_) return;
  preferred = std::max(preferred, text_size().y);
  // Height counts in both preferred and minimum, while the width only raises the preferred value.
  minimum = std::max(minimum, text_size().y);
}

void OldText::draw(RenderSurface& surface, Point offset) {
  // The text routine ignores the surface's clip: pass the part of the
  // element that the clip leaves (a "clip" container above it).
  const Point clip_min = component_max(offset, surface.clip_min());
  // 64-bit sums keep offset plus size from overflowing. Example: offset (10, 20), size (100, 30),
  // clip (0, 0) to (50, 40) give clip_min (10, 20), right 50, bottom 40, clip_size (40, 20).
  const int64_t right = std::min<int64_t>(int64_t(offset.x) + size().x, surface.clip_max().x);
  const int64_t bottom = std::min<int64_t>(int64_t(offset.y) + size().y, surface.clip_max().y);
  // Nothing of the element is left inside the clip.
  if (right <= clip_min.x || bottom <= clip_min.y) return;
  const Point clip_size(static_cast<int32_t>(right - clip_min.x), static_cast<int32_t>(bottom - clip_min.y));
  draw_text(font_, surface, color_, text_, offset, size(), halign_, valign_, wrap_, clip_min, clip_size);
}
