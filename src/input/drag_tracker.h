// Turns the pointer events of one press into drag deltas and a flick
// velocity. A press that stays within a small dead zone around its point is
// a tap, not a drag: until the pointer leaves the zone, moves are ignored.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>

#include "input/pointer_event.h"
#include "gfx/point.h"

class DragTracker {
 public:
  // A drag starts once the pointer is this far from the press point on
  // either axis.
  static constexpr int32_t dead_zone = 10;
  // The history keeps at most this many events, none older than
  // history_ms before the newest one.
  static constexpr size_t history_limit = 25;
  static constexpr int32_t history_ms = 250;
  // A history spanning less time gives no velocity.
  static constexpr int32_t min_velocity_span_ms = 50;

  // A press (pressed 1) starts tracking afresh; a release ends it, its point
  // counting as the last move. A cancelled release (the press was taken
  // away, its point means nothing) only ends it.
  void on_pointer_button(const PointerEvent& event);
  // Moves count only while the pointer is down.
  void on_pointer_move(const PointerEvent& event);
  // Once per frame: the hold time grows while the pointer is down and has
  // not left the dead zone.
  void update(double dt);

  // Difference between the two newest events of the history; (0, 0) until
  // the pointer has left the dead zone.
  Point last_delta() const;
  // Pixels per second, positive when the pointer moves toward smaller
  // coordinates (the content follows the finger the other way round).
  double velocity_x() const { return velocity_x_; }
  double velocity_y() const { return velocity_y_; }
  // Seconds held inside the dead zone; -1 once a drag has started.
  double hold_time() const { return hold_time_; }
  bool dragging() const { return hold_time_ < 0; }
  // The pressed flag of the last press or release.
  bool pressed() const { return pressed_; }
  const PointerEvent& press_event() const { return press_; }
  const std::deque<PointerEvent>& history() const { return history_; }

 private:
  void track(const PointerEvent& event);
  void update_velocity();

  double velocity_x_ = 0;
  double velocity_y_ = 0;
  double hold_time_ = 0;
  PointerEvent press_;
  std::deque<PointerEvent> history_;
  bool pressed_ = false;
};
