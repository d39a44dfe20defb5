/*
 * Lays out a bar whose "#line" child gets the fraction value_ of the bar's length, less the line's
 * borders, on each axis. All other children are placed normally. line_ is bound at load. A changed
 * set_value marks the layout stale, so the next layout pass resizes the line.
 */
#include "widgets/progress/progress.h"

#include <cmath>

#include "skin/properties.h"

void Progress::load(const Properties& skin, NodeRecord record) {
  Node::load(skin, record);
  bind_line();
}

void Progress::bind_line() { line_ = ElementRef<Node>(find_child(u"#line")); }

void Progress::set_value(double value) {
  // !(value > 0) also catches NaN and negative values.
  if (!(value > 0)) value = 0;  // also NaN
  if (value > 1) value = 1;
  // An unchanged value skips the relayout.
  if (value == value_) return;
  value_ = value;
  mark_stale_up();
}

void Progress::layout_x() { layout_progress(Axis::x); }
void Progress::layout_y() { layout_progress(Axis::y); }

void Progress::layout_progress(Axis axis) {
  Node* line = line_.get();
  for (size_t i = 0; i < children().size(); ++i) {
    Node& child = *children()[i];
    if (&child != line) {
      place_child(axis, child);
      continue;
    }
    const int32_t mode = child.anchor(axis);
    const int32_t b0 = axis == Axis::x ? child.border_min().x : child.border_min().y;
    const int32_t b1 = axis == Axis::x ? child.border_max().x : child.border_max().y;
    const int32_t length = size(axis);
    // Example: length 200 with a border extent of 10 at value 0.5 gives trunc(190 * 0.5) = 95.
    const double bar = std::trunc(double(wrap_sub(length, outer_extent(mode, b0, 0, b1))) * value_);
    // Anything under one pixel, including a negative result, becomes 0.
    const int32_t wanted = bar < 1 ? 0 : static_cast<int32_t>(bar);
    // layout_size and layout_offset then fit the wanted extent according to the line's anchor
    // mode.
    const int32_t extent = layout_size(mode, b0, wanted, b1, length);
    child.set_place(axis, wrap_add(position(axis), layout_offset(mode, b0, extent, b1, length)), extent);
  }
}
