// The list under the finger: a press on a resting list presses the row under
// it, a drag scrolls (with resistance past the ends) and cancels the press, a
// release clicks the pressed row or lets the list glide on.
#include <algorithm>
#include <cmath>

#include "widgets/vlist/vlist.h"

VListRow* VList::row_at(int32_t y) const {
  int64_t top = int64_t(position().y) + static_cast<int64_t>(std::floor(offset_));
  for (const RowPtr& row : rows_) {
    const int64_t bottom = top + static_cast<int32_t>(row->animated_height_);
    if (row->index_ != -1 && y >= top && y < bottom) return row.get();
    top = bottom;
  }
  return nullptr;
}

int64_t VList::row_top(const VListRow& wanted) const {
  int64_t top = int64_t(position().y) + static_cast<int64_t>(std::floor(offset_));
  for (const RowPtr& row : rows_) {
    if (row.get() == &wanted) break;
    top += static_cast<int32_t>(row->animated_height_);
  }
  return top;
}

bool VList::on_pointer_button(const PointerEvent& event) {
  const auto self = life();
  if (!event.cancelled) last_pointer_ = Point(event.x, event.y);
  drag_.on_pointer_button(event);
  if (event.pressed) {
    press(event);
  } else {
    release(event);
  }
  if (!self.expired()) mark_dirty_up();
  return true;
}

void VList::press(const PointerEvent& event) {
  const auto self = life();
  release_pressed();
  if (self.expired()) return;
  // A gliding list is only stopped by the finger (friction), no row pressed.
  if (velocity_ != 0) return;
  VListRow* row = row_at(event.y);
  if (!row) return;
  pressed_ = row;
  press_event_ = PointerEvent();
  press_event_.x = event.x - position().x;
  press_event_.y = static_cast<int32_t>(event.y - row_top(*row));
  press_event_.time = event.time;
  press_event_.pressed = 1;
  const auto row_life = row->life();
  row->on_pointer_button(press_event_);
  if (self.expired() || row_life.expired()) return;
  update_states(*row);
}

void VList::release(const PointerEvent& event) {
  const auto self = life();
  if (VListRow* row = pressed_) {
    velocity_ = 0;
    // A cancelled release (the press was taken away) never clicks.
    if (event.cancelled || row_at(event.y) != row) {
      release_pressed();
      return;
    }
    if (row->captured().empty()) {
      if (source_) source_->item_clicked(*this, row->index_);
      if (!self.expired() && pressed_ == row) release_pressed();
      return;
    }
    // One of the row's own elements holds the press: it gets the release.
    PointerEvent up = press_event_;
    up.pressed = 0;
    up.cancelled = 0;
    pressed_ = nullptr;
    const auto row_life = row->life();
    row->on_pointer_button(up);
    if (!self.expired() && !row_life.expired()) update_states(*row);
    return;
  }
  const bool over_top = first_ == -1 && offset_ - scroll_border_min_ > 0;
  const bool over_bottom = next_ == count_ && free_below(rows_height_) > 0;
  if (over_top || over_bottom) {
    velocity_ = 0;
  } else {
    velocity_ = std::clamp(-drag_.velocity_y(), -max_velocity, max_velocity);
  }
}

void VList::on_pointer_move(const PointerEvent& event) {
  last_pointer_ = Point(event.x, event.y);
  drag_.on_pointer_move(event);
  const int32_t height = size().y;
  if (!drag_.pressed() || height <= 0) return;
  const double over_top = first_ == -1 ? offset_ - scroll_border_min_ : 0;
  const double over_bottom = next_ == count_ ? free_below(rows_height_) : 0;
  const double dy = drag_.last_delta().y;
  // Past an end the list follows the finger less and less, not at all once
  // it is pulled half its height away.
  double factor = 1;
  if (dy > 0 && over_top > 0) factor = std::max(0.0, 1 - 2 * over_top / height);
  if (dy < 0 && over_bottom > 0) factor = std::max(0.0, 1 - 2 * over_bottom / height);
  offset_ += dy * factor;
  grow_clamp();
  const auto self = life();
  if (drag_.dragging() && pressed_) release_pressed();
  if (!self.expired()) mark_dirty_up();
}
