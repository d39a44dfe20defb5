/*
 * Loads a colour (black by default) and fills its rectangle with it; changing the colour marks it
 * dirty upward.
 */
#include "widgets/color/color_rect.h"

#include "skin/properties.h"

void ColorRect::load(const Properties& skin, NodeRecord record) {
  Node::load(skin, record);
  color_ = skin.get_color(record, u"color", Color(0, 0, 0));
}

void ColorRect::draw(RenderSurface& surface, Point offset) { surface.fill(offset, size(), color_); }

void ColorRect::set_color(Color color) {
  if (color == color_) return;
  color_ = color;
  mark_dirty_up();
}
