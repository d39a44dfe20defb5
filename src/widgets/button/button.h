// Kind "button": a pressable element whose look is one of its children
// "#normal", "#pressed" and "#disabled" (the first standing in for missing
// ones); pressed by the pointer or by a bound hardware key, it tells its
// listener about presses, clicks and drags.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "skin/node.h"

class Button;

struct ClickInfo {
  int32_t x = 0;
  int32_t y = 0;
  uint8_t clicked = 1;
};

struct PressInfo {
  int32_t x = 0;
  int32_t y = 0;
  uint8_t cancelled = 0;
};

// A move of the held pointer. The listener may leave part of the move as
// carry; it is offered again with the next move.
struct DragInfo {
  int32_t x = 0;
  int32_t y = 0;
  int32_t dx = 0;
  int32_t dy = 0;
  int32_t carry_x = 0;
  int32_t carry_y = 0;
};

// Implemented by screens (and by CheckBox). Nothing happens unless overridden.
class ButtonListener {
 public:
  virtual ~ButtonListener() = default;
  virtual void on_click(Button& button, const ClickInfo& info);
  // The button became pressed or released (button.pressed() tells which).
  virtual void on_press_changed(Button& button, const PressInfo& info);
  virtual void on_drag(Button& button, DragInfo& drag);
};

class Button : public Node {
 public:
  // Joins its form's interactive list.
  explicit Button(Node* parent);
  ~Button() override;

  void load(const Properties& skin, NodeRecord record) override;
  void on_enabled_changed(bool now) override;
  void on_pointer_move(const PointerEvent& event) override;
  bool on_pointer_button(const PointerEvent& event) override;
  bool on_key(const KeyEvent& event) override;

  // Stores the caption and hands it to the "#text" elements of the looks.
  void set_caption(const std::u16string& caption);
  const std::u16string& caption() const { return caption_; }
  // Ends a press without a click (a menu or screen closed under it).
  void reset_press();
  void set_listener(ButtonListener* listener) { listener_ = listener; }
  ButtonListener* listener() const { return listener_; }
  // What a click on this button does, after the listener heard of it: a
  // screen gives each of its buttons its own action instead of telling
  // them apart in one listener.
  void set_on_click(std::function<void()> action) { on_click_ = std::move(action); }
  bool pressed() const { return pressed_by_pointer_ || pressed_by_key_; }
  // Key code (app/key_names.h) that presses the button; 0 for none.
  uint32_t bind_key() const { return bind_key_; }
  void set_bind_key(uint32_t code) { bind_key_ = code; }

  // Finds the looks below the button (load does this; programmatic trees call it).
  void bind_looks();
  Node* normal_look() const { return normal_.get(); }
  Node* pressed_look() const { return pressed_.get(); }
  Node* disabled_look() const { return disabled_.get(); }

 protected:
  const std::type_info& quiet_class() const override { return typeid(Button); }

  // Shows the look of the current state and hides the others.
  void update_look();

 private:
  // False when a listener destroyed the button.
  bool change_state(bool was, bool cancelled, Point point);

  InstanceCount count_{CountedClass::button};
  ButtonListener* listener_ = nullptr;
  std::function<void()> on_click_;
  ElementRef<Node> normal_;
  ElementRef<Node> pressed_;
  ElementRef<Node> disabled_;
  uint32_t bind_key_ = 0;
  std::u16string caption_;
  bool pressed_by_pointer_ = false;
  bool pressed_by_key_ = false;
  Point last_pointer_;
};

// Finds the button `name` below root and makes the listener its button and
// geometry listener; throws skin::NodeNotFound(root's name, name) when there
// is none, or when the element of that name is not a button.
Button& bind_button(const Node& root, std::u16string_view name, ButtonListener& listener,
                    GeometryListener& geometry);
template <class Listener>
Button& bind_button(const Node& root, std::u16string_view name, Listener& listener) {
  return bind_button(root, name, static_cast<ButtonListener&>(listener), static_cast<GeometryListener&>(listener));
}
