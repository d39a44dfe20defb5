/*
 * Implements the check box: loading binds one child button per state, with the check box as its
 * button and geometry listener, shows only the current state's button and gives it the caption. A
 * click on that button either goes to the check box listener or advances the state in a cycle.
 */
#include "widgets/check_box/check_box.h"

#include <stdexcept>
#include <string>

#include "skin/properties.h"

void CheckBoxListener::on_state_click(CheckBox&, const ClickInfo&) {}
void CheckBoxListener::on_state_changed(CheckBox&, bool) {}

void CheckBox::load(const Properties& skin, NodeRecord record) {
  Node::load(skin, record);
  // With no "states" entry there are two states; a count of 0 leaves no buttons, and set_state
  // then throws for any index other than the current one.
  const uint32_t count = skin.get_integer(record, u"states", 2);
  caption_ = skin.translate(skin.get_string(record, u"text", u""));
  states_.clear();
  for (uint32_t i = 0; i < count; ++i) {
    std::u16string name = u"#state_";
    for (char c : std::to_string(i)) name += static_cast<char16_t>(c);
    Button& button =
        bind_button(*this, name, static_cast<ButtonListener&>(*this), static_cast<GeometryListener&>(*this));
    button.set_visible(i == state_);
    states_.push_back(ElementRef<Button>(&button));
  }
  // Only the visible state's button carries the caption; set_state hands it over on each change.
  if (Button* current = state_button(state_)) current->set_caption(caption_);
}

Button* CheckBox::state_button(uint32_t index) const {
  return index < states_.size() ? states_[index].get() : nullptr;
}

void CheckBox::set_state(uint32_t index, bool notify) {
  if (index == state_) return;
  if (index >= states_.size()) throw std::out_of_range("CheckBox::set_state: no such state");
  if (Button* old = state_button(state_)) old->set_visible(false);
  state_ = index;
  if (Button* now = state_button(state_)) {
    now->set_caption(caption_);
    now->set_visible(true);
  }
  if (listener_) listener_->on_state_changed(*this, notify);
}

void CheckBox::set_caption(const std::u16string& caption) {
  caption_ = caption;
  if (Button* current = state_button(state_)) current->set_caption(caption_);
}

void CheckBox::on_click(Button& button, const ClickInfo& info) {
  if (&button != state_button(state_)) return;
  if (listener_) {
    listener_->on_state_click(*this, info);
  } else {
    // Example: with 3 states, successive clicks go 0, 1, 2, 0.
    set_state((state_ + 1) % state_count(), true);
  }
}
