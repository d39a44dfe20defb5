/*
 * Follows one pointer drag: a press resets the state and starts the history, later moves and the
 * release are recorded once the pointer leaves a dead zone around the press, and each record
 * recomputes the velocity over the newest part of the history. hold_time_ is non-negative while
 * the pointer has stayed still and -1 once it has left, after which the dead zone no longer
 * applies.
 */
#include "input/drag_tracker.h"

#include <cstdlib>

namespace {

// Milliseconds from `earlier` to `later` on the wrapping 32-bit clock;
// negative when the events arrived out of order.
int32_t elapsed_ms(const PointerEvent& earlier, const PointerEvent& later) {
  return static_cast<int32_t>(later.time - earlier.time);
}

bool within_dead_zone(const PointerEvent& press, const PointerEvent& event) {
  const int64_t dx = int64_t(event.x) - press.x, dy = int64_t(event.y) - press.y;
  // Wide arithmetic keeps the difference from overflowing; both axes must lie strictly inside.
  return std::llabs(dx) < DragTracker::dead_zone && std::llabs(dy) < DragTracker::dead_zone;
}

}  // namespace

void DragTracker::on_pointer_button(const PointerEvent& event) {
  if (event.pressed) {
    press_ = event;
    velocity_x_ = velocity_y_ = 0;
    hold_time_ = 0;
    history_.clear();
    history_.push_back(event);
    pressed_ = true;
    return;
  }
  const bool was_pressed = pressed_;
  pressed_ = false;
  // A cancelled release carries no real point (often far off-screen): taking
  // it as the last move would fling whatever follows the velocity.
  if (was_pressed && !event.cancelled) track(event);
}

void DragTracker::on_pointer_move(const PointerEvent& event) {
  if (pressed_) track(event);
}

void DragTracker::track(const PointerEvent& event) {
  if (hold_time_ >= 0 && within_dead_zone(press_, event)) return;
  hold_time_ = -1.0;
  history_.push_back(event);
  if (history_.size() > history_limit) history_.pop_front();
  while (elapsed_ms(history_.front(), event) > history_ms) history_.pop_front();
  update_velocity();
}

void DragTracker::update_velocity() {
  const PointerEvent& oldest = history_.front();
  const PointerEvent& newest = history_.back();
  const int32_t span = elapsed_ms(oldest, newest);
  if (span < min_velocity_span_ms) {
    velocity_x_ = velocity_y_ = 0;
    return;
  }
  // Pixels per second, pointing against the movement: oldest x 100 and newest x 40 over 50 ms give
  // (100 - 40) * 1000 / 50 = 1200. The integer division truncates before the conversion.
  velocity_x_ = static_cast<double>((int64_t(oldest.x) - newest.x) * 1000 / span);
  velocity_y_ = static_cast<double>((int64_t(oldest.y) - newest.y) * 1000 / span);
}

void DragTracker::update(double dt) {
  if (pressed_ && hold_time_ >= 0) hold_time_ += dt;
}

Point DragTracker::last_delta() const {
  if (history_.size() < 2) return Point();
  const PointerEvent& newest = history_.back();
  const PointerEvent& before = history_[history_.size() - 2];
  // Unsigned subtraction wraps instead of overflowing. While the press is still the record before,
  // the delta is measured from it and includes the distance crossed inside the dead zone.
  return Point(static_cast<int32_t>(static_cast<uint32_t>(newest.x) - static_cast<uint32_t>(before.x)),
               static_cast<int32_t>(static_cast<uint32_t>(newest.y) - static_cast<uint32_t>(before.y)));
}
