/*
 * Drives a Form's pointer and key dispatch with Pad test elements placed at fixed spots in a 100
 * by 100 form. A press is offered to the interactive elements under the pointer until one takes
 * it, and every element it was offered to becomes captured. While a capture is held, moves and the
 * release go only to the captured elements. The capture ends on release, when a captured element
 * turns inactive, or when the form is hidden. Keys go to enabled elements in order until one takes
 * the key. The last test checks a click whose listener destroys every child.
 */
#include <gtest/gtest.h>

#include <vector>

#include "input/key_names.h"
#include "widgets/button/button.h"
#include "skin/form.h"
#include "skin_test_support.h"

namespace {

// An interactive element that records what reaches it and answers presses
// and keys with a fixed result.
class Pad : public Node {
 public:
  // Anchoring at the min side with no stretching and a start border of at puts the top-left corner
  // at at, with the fixed size.
  Pad(Form* form, Point at, Point size, bool takes) : Node(form), takes_(takes) {
    form->add_interactive(this);
    set_anchor(Axis::x, anchor::min_side_no_size);
    set_anchor(Axis::y, anchor::min_side_no_size);
    set_borders(at, Point());
    set_design_size(size);
  }
  // Unregisters so that the form's interactive list does not keep this Pad once it is destroyed.
  ~Pad() override { form()->remove_interactive(this); }
  bool on_pointer_button(const PointerEvent& event) override {
    buttons.push_back(event);
    return takes_;
  }
  void on_pointer_move(const PointerEvent& event) override { moves.push_back(event); }
  bool on_key(const KeyEvent&) override {
    ++keys;
    return takes_;
  }
  std::vector<PointerEvent> buttons, moves;
  int keys = 0;

 private:
  bool takes_;
};

// x and y come first; press sets the fourth field to 1 and release leaves it at 0.
PointerEvent press(int32_t x, int32_t y) { return {x, y, 0, 1, 0}; }
PointerEvent release(int32_t x, int32_t y) { return {x, y, 0, 0, 0}; }

class FormInput : public ::testing::Test {
 protected:
  void SetUp() override {
    form.set_visible(true);
    form.set_x(0, 100);
    form.set_y(0, 100);
  }
  // Re-applies the same geometry so that children added after SetUp get placed; a repeated place
  // is laid out again only while layout is pending.
  void lay_out() {
    form.set_x(0, 100);
    form.set_y(0, 100);
  }
  Form form;
};

TEST_F(FormInput, PressOutsideCapturesNothing) {
  auto* pad = new Pad(&form, Point(10, 10), Point(10, 10), true);
  lay_out();
  EXPECT_FALSE(form.on_pointer_button(press(50, 50)));
  EXPECT_FALSE(form.on_pointer_button(release(15, 15)));
  EXPECT_TRUE(pad->buttons.empty());
}

TEST_F(FormInput, OverlappingElementsUntilOneTakesThePress) {
  auto* declines = new Pad(&form, Point(0, 0), Point(50, 50), false);
  auto* takes = new Pad(&form, Point(0, 0), Point(50, 50), true);
  auto* under = new Pad(&form, Point(0, 0), Point(50, 50), true);
  lay_out();
  EXPECT_TRUE(form.on_pointer_button(press(5, 5)));
  // The press went to declines, which refused, then to takes, which accepted; under, added later,
  // was never offered it.
  EXPECT_EQ(form.captured(), (std::vector<Node*>{declines, takes}));
  EXPECT_TRUE(under->buttons.empty());
  // A second press while held is ignored.
  EXPECT_TRUE(form.on_pointer_button(press(6, 6)));
  EXPECT_EQ(takes->buttons.size(), 1u);
  // Moves go to the captured elements only.
  form.on_pointer_move(release(7, 7));
  EXPECT_EQ(declines->moves.size(), 1u);
  EXPECT_TRUE(under->moves.empty());
  // The release goes to every captured element that is still active.
  declines->set_enabled(false);
  // Although outside every pad, the release still reaches takes with its own coordinates; the
  // disabled declines gets nothing and the call reports false.
  EXPECT_FALSE(form.on_pointer_button(release(60, 60)));
  EXPECT_EQ(declines->buttons.size(), 1u);
  ASSERT_EQ(takes->buttons.size(), 2u);
  EXPECT_EQ(takes->buttons[1].x, 60);
  EXPECT_TRUE(form.captured().empty());
}

TEST_F(FormInput, MovesWithoutCaptureGoToElementsUnderThePointer) {
  auto* a = new Pad(&form, Point(0, 0), Point(10, 10), true);
  auto* b = new Pad(&form, Point(20, 0), Point(10, 10), true);
  auto* hidden = new Pad(&form, Point(0, 0), Point(10, 10), true);
  hidden->set_visible(false);
  lay_out();
  form.on_pointer_move(release(5, 5));
  EXPECT_EQ(a->moves.size(), 1u);
  EXPECT_TRUE(b->moves.empty());
  EXPECT_TRUE(hidden->moves.empty());
}

TEST_F(FormInput, CapturedElementThatTurnsInactiveIsDropped) {
  auto* a = new Pad(&form, Point(0, 0), Point(10, 10), true);
  auto* b = new Pad(&form, Point(0, 0), Point(10, 10), true);
  lay_out();
  form.on_pointer_button(press(5, 5));
  // Only a took the press; hiding it makes the next move drop the capture before the move is
  // dispatched.
  a->set_visible(false);
  form.on_pointer_move(release(5, 5));
  EXPECT_TRUE(form.captured().empty());
  // With the capture gone, the move went to what lies under the pointer.
  EXPECT_EQ(b->moves.size(), 1u);
}

TEST_F(FormInput, HidingTheFormCancelsHeldPresses) {
  auto* pad = new Pad(&form, Point(0, 0), Point(10, 10), true);
  lay_out();
  form.on_pointer_button(press(5, 5));
  form.set_visible(false);
  ASSERT_EQ(pad->buttons.size(), 2u);
  // The cancel has no position, -1 and -1, and is not a press.
  const PointerEvent& cancel = pad->buttons[1];
  EXPECT_EQ(cancel.x, -1);
  EXPECT_EQ(cancel.y, -1);
  EXPECT_EQ(cancel.pressed, 0);
  EXPECT_EQ(cancel.cancelled, 1);
  EXPECT_TRUE(form.captured().empty());
}

TEST_F(FormInput, KeysGoToActiveElementsInOrderUntilTaken) {
  // The pads have zero size: key dispatch does not depend on position.
  auto* disabled = new Pad(&form, Point(), Point(), true);
  auto* declines = new Pad(&form, Point(), Point(), false);
  auto* takes = new Pad(&form, Point(), Point(), true);
  auto* last = new Pad(&form, Point(), Point(), true);
  disabled->set_enabled(false);
  EXPECT_TRUE(form.on_key(KeyEvent{key::enter, 1, 1}));
  EXPECT_EQ(disabled->keys, 0);
  EXPECT_EQ(declines->keys, 1);
  EXPECT_EQ(takes->keys, 1);
  EXPECT_EQ(last->keys, 0);
  // Pad does not override on_char, so no element takes the text.
  EXPECT_FALSE(form.on_char(u"a"));
}

// A listener that rebuilds the screen from its click: the clicked button is
// destroyed while it reports the click.
struct Rebuilder : ButtonListener {
  explicit Rebuilder(Form& form) : form(form) {}
  void on_click(Button&, const ClickInfo&) override {
    ++clicks;
    // Deletes both buttons, including the one whose click is still being reported.
    form.clear_children();
  }
  Form& form;
  int clicks = 0;
};

TEST_F(FormInput, ClickThatDestroysTheButtonIsSafe) {
  auto* button = new Button(&form);
  auto* second = new Button(&form);
  Rebuilder rebuilder(form);
  button->set_listener(&rebuilder);
  second->set_listener(&rebuilder);
  lay_out();
  EXPECT_TRUE(form.on_pointer_button(press(5, 5)));
  // The press is taken, so only one button is captured.
  EXPECT_EQ(form.captured().size(), 1u);
  // The release fires the click, whose listener clears every child; afterwards the form holds no
  // children, no interactive elements and no capture.
  EXPECT_FALSE(form.on_pointer_button(release(5, 5)));
  EXPECT_EQ(rebuilder.clicks, 1);
  EXPECT_TRUE(form.children().empty());
  EXPECT_TRUE(form.interactive().empty());
}

}  // namespace
