// Kind "checkbox": N states, each shown by a child button "#state_0" ...
// "#state_<N-1>"; a click on the visible state's button moves to the next
// state, or is handed to the check box's listener when it has one.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "widgets/button/button.h"

class CheckBox;

// Nothing happens unless overridden.
class CheckBoxListener {
 public:
  virtual ~CheckBoxListener() = default;
  // The visible state's button was clicked; the state is left to the listener.
  virtual void on_state_click(CheckBox& check_box, const ClickInfo& info);
  // The state changed; notify is the flag given to set_state.
  virtual void on_state_changed(CheckBox& check_box, bool notify);
};

class CheckBox : public Node, private ButtonListener, private GeometryListener {
 public:
  explicit CheckBox(Node* parent) : Node(parent) {}

  // Throws skin::NodeNotFound when a "#state_<i>" button is missing.
  void load(const Properties& skin, NodeRecord record) override;

  // Shows the button of state index (below state_count()).
  void set_state(uint32_t index, bool notify);
  uint32_t state() const { return state_; }
  uint32_t state_count() const { return static_cast<uint32_t>(states_.size()); }
  Button* state_button(uint32_t index) const;
  void set_listener(CheckBoxListener* listener) { listener_ = listener; }
  const std::u16string& caption() const { return caption_; }
  void set_caption(const std::u16string& caption);

 protected:
  const std::type_info& quiet_class() const override { return typeid(CheckBox); }

 private:
  void on_click(Button& button, const ClickInfo& info) override;

  std::vector<ElementRef<Button>> states_;
  uint32_t state_ = 0;
  std::u16string caption_;
  CheckBoxListener* listener_ = nullptr;
};
