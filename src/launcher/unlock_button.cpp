/*
 * Places the knob by setting its left border from offset_, measured from the left edge of its
 * parent track. Pointer moves set offset_ directly, while the unlock key or Enter grows it over
 * key_seconds in life_cycle. A release lets life_cycle slide it back at return_speed. Reaching
 * track_end clears all hold state, then tells the listener.
 */
#include "launcher/unlock_button.h"

#include <algorithm>
#include <cmath>

#include "input/key_names.h"
#include "skin/properties.h"

namespace {

// Registers the kind name that skins use for this element.
const NodeKind launcher_kinds[] = {
    {u"unlock_button", make_node<UnlockButton>},
};

}  // namespace

std::span<const NodeKind> launcher_node_kinds() { return launcher_kinds; }

int32_t UnlockButton::track_end() const {
  const int32_t track = parent() ? parent()->size().x : size().x;
  // For example, a track 300 wide and a knob 60 wide give an end of 240, and a knob wider than its
  // track gives 0.
  return std::max(0, track - size().x);
}

void UnlockButton::place_knob() {
  const int32_t left = std::max(0, static_cast<int32_t>(offset_));
  // Nothing changes, so the node is not marked stale or dirty.
  if (left == placed_ && border_min().x == left) return;
  placed_ = left;
  set_borders(Point(left, border_min().y), border_max());
  mark_stale_up();
  mark_dirty_up();
}

void UnlockButton::on_pointer_move(const PointerEvent& event) {
  drag_.on_pointer_move(event);
  // The base handler or the listener may destroy this button, so life() is checked before touching
  // members.
  const auto self = life();
  Button::on_pointer_move(event);
  if (self.expired() || !held_) return;
  const int32_t end = track_end();
  // The knob's middle follows the pointer, measured from the track's start
  // so that a track anywhere on the screen works the same.
  const int32_t track_left = parent() ? parent()->position().x : 0;
  // For example, with the track at x 20, a knob 60 wide and the pointer at x 200, the offset is
  // 200 - 20 - 30 = 150. It is capped at the end but may go negative, which place_knob clamps to
  // 0.
  offset_ = std::min<double>(end, event.x - track_left - size().x / 2);
  place_knob();
  // The cap above makes an exact match possible once the pointer passes the end.
  if (offset_ == end) reach_end();
}

void UnlockButton::reach_end() {
  // State is cleared before the listener runs, because the listener may destroy the button.
  held_ = key_held_ = false;
  key_time_ = 0;
  const auto self = life();
  if (unlock_listener_) unlock_listener_->unlock_reached(*this);
  if (!self.expired()) reset_press();
}

void UnlockButton::load(const Properties& skin, NodeRecord record) {
  Button::load(skin, record);
  uint32_t code = 0;
  // A key name that does not parse gives 0, which leaves only Enter.
  unlock_key_ = parse_key_name(skin.get_string(record, u"unlock_key", u"*"), code) ? code : 0;
}

bool UnlockButton::on_key(const KeyEvent& event) {
  if (event.key != key::enter && (unlock_key_ == 0 || event.key != unlock_key_)) return Button::on_key(event);
  // Repeats are swallowed so that key_time_ keeps growing instead of restarting.
  if (event.pressed && !event.first) return true;  // the key's own repeats
  key_held_ = event.pressed != 0;
  key_time_ = 0;
  return true;
}

bool UnlockButton::on_pointer_button(const PointerEvent& event) {
  drag_.on_pointer_button(event);
  // A cancelled press counts as a release, so the knob slides back.
  held_ = event.pressed != 0 && event.cancelled == 0;
  return Button::on_pointer_button(event);
}

double UnlockButton::own_quiet_time() const {
  return held_ || offset_ != 0 ? kChangesEveryFrame : Button::own_quiet_time();
}

void UnlockButton::life_cycle(double dt) {
  Button::life_cycle(dt);
  if (key_held_ && !held_) {
    key_time_ += dt;
    // For example, half a second into a 240-pixel track gives an offset of 120.
    offset_ = track_end() * std::min(1.0, key_time_ / key_seconds);
    place_knob();
    if (key_time_ >= key_seconds) reach_end();
    return;
  }
  if (held_ || offset_ == 0) return;
  const double step = return_speed * dt;
  // At 500 pixels a second and a 0.02 s frame, the knob moves 10 pixels toward 0, without
  // overshooting from either side.
  offset_ = offset_ > 0 ? std::max(0.0, offset_ - step) : std::min(0.0, offset_ + step);
  place_knob();
}
