/*
 * Implements the button: loading binds its three looks, its key and its translated caption.
 * Pointer and key presses both go through change_state, which tells the listener of press changes,
 * reports a click only on an uncancelled release inside the button, runs the click action and then
 * updates the look. Any listener call or action may destroy the button, so a life() token is
 * checked after each one and processing stops once it has expired.
 */
#include "widgets/button/button.h"

#include "input/key_names.h"
#include "skin/form.h"
#include "skin/properties.h"

void ButtonListener::on_click(Button&, const ClickInfo&) {}
void ButtonListener::on_press_changed(Button&, const PressInfo&) {}
void ButtonListener::on_drag(Button&, DragInfo&) {}

Button::Button(Node* parent) : Node(parent) {
  if (form()) form()->add_interactive(this);
}

Button::~Button() {
  if (form()) form()->remove_interactive(this);
}

void Button::load(const Properties& skin, NodeRecord record) {
  Node::load(skin, record);
  bind_looks();
  uint32_t code = 0;
  // A missing or unparsable bind_key leaves no key bound (0).
  bind_key_ = parse_key_name(skin.get_string(record, u"bind_key", u""), code) ? code : 0;
  set_caption(skin.translate(skin.get_string(record, u"text", u"")));
  update_look();
}

void Button::bind_looks() {
  normal_ = ElementRef<Node>(find_child(u"#normal"));
  pressed_ = ElementRef<Node>(find_child(u"#pressed"));
  disabled_ = ElementRef<Node>(find_child(u"#disabled"));
  for (Node* look : {normal_.get(), pressed_.get(), disabled_.get()}) {
    if (look) look->set_geometry_listener(nullptr);
  }
}

void Button::update_look() {
  // Example: a disabled button, or one with a disabled parent, shows #disabled; an enabled pressed
  // one shows #pressed; a missing chosen look falls back to #normal, and when #normal is missing
  // too, no look is shown.
  Node* wanted = enabled() && parent_enabled() ? (pressed() ? pressed_.get() : normal_.get()) : disabled_.get();
  if (!wanted) wanted = normal_.get();
  for (Node* look : {disabled_.get(), normal_.get(), pressed_.get()}) {
    if (look) look->set_visible(look == wanted);
  }
}

bool Button::change_state(bool was, bool cancelled, Point point) {
  // A press change while disabled always counts as cancelled, so it can never click.
  const bool cancel = enabled() && parent_enabled() ? cancelled : true;
  const bool now = pressed();
  const auto self = life();
  if (was != now && listener_) {
    listener_->on_press_changed(*this, PressInfo{point.x, point.y, cancel});
    if (self.expired()) return false;
  }
  // A click needs a change from pressed to released, no cancel, and a release point inside the
  // button.
  if (was && !now && !cancel && contains(point)) {
    if (listener_) listener_->on_click(*this, ClickInfo{point.x, point.y, 1});
    if (self.expired()) return false;
    if (on_click_) {
      // The action may destroy the button (a screen rebuilt): it runs from a copy.
      const std::function<void()> action = on_click_;
      action();
      if (self.expired()) return false;
    }
  }
  if (was != now) update_look();
  return true;
}

bool Button::on_pointer_button(const PointerEvent& event) {
  const bool was = pressed();
  pressed_by_pointer_ = event.pressed != 0;
  last_pointer_ = Point(event.x, event.y);
  // A destroyed button still reports the event as handled.
  if (!change_state(was, event.cancelled != 0, last_pointer_)) return true;
  // Each pointer press starts a drag with zero movement.
  if (pressed_by_pointer_ && listener_) {
    DragInfo drag{event.x, event.y, 0, 0, 0, 0};
    listener_->on_drag(*this, drag);
  }
  return true;
}

void Button::on_pointer_move(const PointerEvent& event) {
  if (!pressed_by_pointer_) return;
  // dx and dy are measured from the last kept point. Example: last point (10, 10), a move to (15,
  // 12), and a listener that keeps a carry of (2, 0) make the next base (13, 12), so those 2
  // pixels are offered again.
  DragInfo drag{event.x, event.y, event.x - last_pointer_.x, event.y - last_pointer_.y, 0, 0};
  const auto self = life();
  if (listener_) listener_->on_drag(*this, drag);
  if (self.expired()) return;
  last_pointer_ = Point(event.x - drag.carry_x, event.y - drag.carry_y);
}

bool Button::on_key(const KeyEvent& event) {
  // Only events for the bound key are taken; with no bound key, every key is declined.
  if (bind_key_ == 0 || bind_key_ != event.key) return false;
  const bool was = pressed();
  pressed_by_key_ = event.pressed != 0;
  // A key press or release acts at the button's centre, so its release can click like a tap inside
  // the button.
  change_state(was, false, Point(position().x + size().x / 2, position().y + size().y / 2));
  return true;
}

void Button::on_enabled_changed(bool now) {
  Node::on_enabled_changed(now);
  update_look();
}

// Clears both press sources; a button that was pressed reports a cancelled release at (0, 0) and
// updates its look, but never clicks.
void Button::reset_press() {
  const bool was = pressed();
  pressed_by_pointer_ = pressed_by_key_ = false;
  if (!was) return;
  const auto self = life();
  if (listener_) listener_->on_press_changed(*this, PressInfo{0, 0, 1});
  if (!self.expired()) update_look();
}

void Button::set_caption(const std::u16string& caption) {
  // An unchanged caption leaves the looks' text alone.
  if (caption == caption_) return;
  caption_ = caption;
  set_text(u"#text", caption_);
}

Button& bind_button(const Node& root, std::u16string_view name, ButtonListener& listener,
                    GeometryListener& geometry) {
  Button& button = root.child_as<Button>(name);
  button.set_listener(&listener);
  button.set_geometry_listener(&geometry);
  return button;
}
