// Kind "unlock_button": the knob of the lock screen. It follows the pointer
// along its track (its parent element) and tells its unlock listener when
// it reaches the track's end; let go before that, it slides back to the
// start. Without touch, holding its unlock key ("unlock_key", "*" unless the
// skin names another) or Enter slides it to the end in one second.
#pragma once
#include <span>

#include "input/drag_tracker.h"
#include "widgets/builtin_kinds.h"
#include "widgets/button/button.h"

class UnlockButton;

class UnlockListener {
 public:
  virtual ~UnlockListener() = default;
  virtual void unlock_reached(UnlockButton& button) = 0;
};

class UnlockButton : public Button {
 public:
  // Pixels per second at which a knob that was let go slides back.
  static constexpr double return_speed = 500;
  // Seconds the unlock key is held to unlock.
  static constexpr double key_seconds = 1.0;

  explicit UnlockButton(Node* parent) : Button(parent) {}

  // Reads "unlock_key" besides the button's attributes.
  void load(const Properties& skin, NodeRecord record) override;
  void life_cycle(double dt) override;
  bool on_key(const KeyEvent& event) override;
  void on_pointer_move(const PointerEvent& event) override;
  bool on_pointer_button(const PointerEvent& event) override;

  void set_unlock_listener(UnlockListener* listener) { unlock_listener_ = listener; }
  // Pixels from the start of the track.
  double offset() const { return offset_; }
  // The offset at the end of the track: parent width - knob width, at least 0.
  int32_t track_end() const;
  bool held() const { return held_; }
  // The key code that unlocks when held; 0 for none.
  uint32_t unlock_key() const { return unlock_key_; }

 protected:
  const std::type_info& quiet_class() const override { return typeid(UnlockButton); }
  // Every frame while held or sliding back.
  double own_quiet_time() const override;

 private:
  void place_knob();
  void reach_end();

  DragTracker drag_;
  double offset_ = 0;
  int32_t placed_ = 0;  // the left border the knob was last given
  bool held_ = false;   // pressed by the pointer
  bool key_held_ = false;
  double key_time_ = 0;  // seconds the unlock key has been held
  uint32_t unlock_key_ = 0;
  UnlockListener* unlock_listener_ = nullptr;
};

// The launcher's own element kinds ("unlock_button").
std::span<const NodeKind> launcher_node_kinds();
