// The key focus: a mark on one actionable element of the top form (a
// button, a list icon, a menu entry), moved by the arrow keys of a keyboard
// or a D-pad, for devices used without touch. It appears with the first key
// press and goes with the next touch. Enter taps the element (held, it holds
// it, as a finger would), the context key holds it until the element's
// screen answers (an item menu opens). Up and down go row by row through
// lists, scrolling the list to keep the focus in view.
//
// The mark is the element's own "#focus" child when it has one (shown while
// it is focused), else the skin-wide node "Focus" laid out over the
// element, else a plain frame.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "app/focus_targets.h"
#include "input/key_event.h"
#include "input/pointer_event.h"
#include "skin/node.h"

class Properties;
class RenderSurface;

class KeyFocus {
 public:
  // How long the context key holds the element when nothing answers.
  static constexpr double context_hold_seconds = 0.6;

  KeyFocus();
  ~KeyFocus();

  // The look of the focus from the skin's node "Focus" (none: a frame).
  void set_look(const Properties& skin);

  // A key that the top form did not take: true when it was the focus's.
  // `now` stamps the taps it makes (milliseconds).
  bool on_key(Form& form, const KeyEvent& event, uint32_t now);
  // Touch hides the focus.
  void hide();
  bool shown() const { return shown_; }
  // The context key's hold and the "#focus" children of the top form.
  void life_cycle(Form& form, double dt);
  // Draws the mark over the form (after the form itself).
  void draw(RenderSurface& surface, Form& form);

  // The target the focus stands on in the form, if it shows there.
  std::optional<FocusTarget> current(const Form& form);
  // Puts the focus on the target (and shows it).
  void focus(const Form& form, const FocusTarget& target);
  // Where the focus stands in the form from now on, shown or not (a list's
  // row that may not be on screen yet).
  void place(const Form& form, const FocusPlace& place);

 private:
  struct Memory {
    const Form* form = nullptr;
    FocusPlace place;
  };
  struct Held {
    std::weak_ptr<const void> form_life;
    const Form* form = nullptr;
    PointerEvent press;
    double seconds = 0;
    bool context = false;  // the context key: let go without a tap
  };

  FocusPlace* place_of(const Form& form);
  std::optional<FocusTarget> resolve(const Form& form, const std::vector<FocusTarget>& targets);
  // The first target of a list, else the first of all.
  static std::optional<FocusTarget> first_target(const std::vector<FocusTarget>& targets);
  bool move(Form& form, FocusDirection direction);
  bool move_in_list(Form& form, const FocusTarget& from, FocusDirection direction);
  void press(Form& form, const FocusTarget& target, bool context, uint32_t now);
  void release(bool cancelled);
  void show_own_mark(Node* element);

  std::vector<Memory> memory_;
  std::optional<Held> held_;
  ElementRef<Node> own_mark_;  // the "#focus" child shown now
  std::unique_ptr<Form> look_;
  bool shown_ = false;
};
