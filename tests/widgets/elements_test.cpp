/*
 * Tests the built-in widgets loaded from small skins through the SkinTest fixture: a button's
 * press, click, drag, bound key and visible look; a checkbox's state cycling and caption; a
 * progress bar's clamping and line width; how image, oldtext and color read their attributes;
 * alignment parsing; and the registry's exact-name lookup. Listener calls are recorded in order
 * into vectors, and each test compares the whole sequence at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/key_names.h"
#include "widgets/button/button.h"
#include "widgets/check_box/check_box.h"
#include "widgets/color/color_rect.h"
#include "widgets/image/image.h"
#include "skin/node_registry.h"
#include "widgets/old_text/old_text.h"
#include "widgets/progress/progress.h"
#include "skin/text_align.h"
#include "skin/skin_test_support.h"

namespace {

// Each list holds listener calls in arrival order. carry is handed back through every drag.
struct Events : ButtonListener, GeometryListener {
  void on_click(Button&, const ClickInfo& info) override { clicks.push_back(Point(info.x, info.y)); }
  void on_press_changed(Button& button, const PressInfo& info) override {
    presses.push_back(std::string(button.pressed() ? "down" : "up") + (info.cancelled ? " cancelled" : ""));
  }
  void on_drag(Button&, DragInfo& drag) override {
    drags.push_back(Point(drag.dx, drag.dy));
    // The pixels put in carry_x are reported again in the next drag, as DragCarryIsOfferedAgain
    // traces.
    drag.carry_x = carry;
  }
  std::vector<Point> clicks;
  std::vector<std::string> presses;
  std::vector<Point> drags;
  int32_t carry = 0;
};

// PointerEvent is built by aggregate initialisation. press sets the fourth field to 1 and release
// sets it to 0. release's fifth field is the cancel flag, which the button reports as "up
// cancelled".
PointerEvent press(int32_t x, int32_t y) { return {x, y, 0, 1, 0}; }
PointerEvent release(int32_t x, int32_t y, uint8_t cancelled = 0) { return {x, y, 0, 0, cancelled}; }

// After place(100, 100), ok covers x 10 to 30 and y 10 to 20, so its centre is (20, 15). plain
// covers x 50 to 60 and y 50 to 60 and has only a #normal look.
const char buttons_skin[] = R"(
node Screen {
  child button ok {
    anchor_x = string "MIN_SIDE"
    anchor_y = string "MIN_SIDE"
    border_min = point 10 10
    design_size = point 20 10
    bind_key = string "SOFT_LEFT"
    text = string "Ok"
    child color "#normal" { }
    child color "#pressed" { }
    child color "#disabled" { }
    child oldtext "#text" { }
  }
  child button plain {
    anchor_x = string "MIN_SIDE"
    anchor_y = string "MIN_SIDE"
    border_min = point 50 50
    design_size = point 10 10
    bind_key = string "None"
    child color "#normal" { }
  }
}
)";

class ButtonTest : public SkinTest {
 protected:
  void SetUp() override {
    build(buttons_skin, u"Screen");
    place(Point(100, 100));
    ok = &bind_button(form_, u"ok", events);
    plain = &bind_button(form_, u"plain", events);
  }
  // Joins the names of the visible looks with "+", for example "pressed+disabled". A look that is
  // null is skipped, so plain can only ever show "normal".
  std::string look(Button& button) {
    std::string shown;
    for (auto [look, name] : {std::pair{button.normal_look(), "normal"}, {button.pressed_look(), "pressed"},
                              {button.disabled_look(), "disabled"}}) {
      if (look && look->visible()) shown += shown.empty() ? name : std::string("+") + name;
    }
    return shown;
  }
  Events events;
  Button* ok = nullptr;
  Button* plain = nullptr;
};

TEST_F(ButtonTest, PressAndReleaseInsideClicks) {
  EXPECT_EQ(look(*ok), "normal");
  EXPECT_EQ(ok->caption(), u"Ok");
  EXPECT_EQ(form_.child_as<OldText>(u"#text").text(), u"Ok");
  EXPECT_TRUE(form_.on_pointer_button(press(12, 12)));
  EXPECT_EQ(look(*ok), "pressed");
  form_.on_pointer_move(release(15, 14));
  form_.on_pointer_button(release(16, 15));
  EXPECT_EQ(events.presses, (std::vector<std::string>{"down", "up"}));
  EXPECT_EQ(events.clicks, std::vector<Point>{Point(16, 15)});
  // The press reports a zero drag, and the move from (12, 12) to (15, 14) reports (3, 2). The
  // release arrives through on_pointer_button and adds no drag.
  EXPECT_EQ(events.drags, (std::vector<Point>{Point(0, 0), Point(3, 2)}));
  EXPECT_EQ(look(*ok), "normal");
}

TEST_F(ButtonTest, NoClickWhenReleasedOutsideOrCancelled) {
  form_.on_pointer_button(press(12, 12));
  // (90, 90) lies outside ok, so this release does not click.
  form_.on_pointer_button(release(90, 90));
  form_.on_pointer_button(press(12, 12));
  form_.on_pointer_button(release(12, 12, 1));
  EXPECT_TRUE(events.clicks.empty());
  EXPECT_EQ(events.presses, (std::vector<std::string>{"down", "up", "down", "up cancelled"}));
}

TEST_F(ButtonTest, DragCarryIsOfferedAgain) {
  events.carry = 2;
  form_.on_pointer_button(press(12, 12));
  form_.on_pointer_move(release(15, 12));
  form_.on_pointer_move(release(16, 12));
  // The first move left 2 of its 3 pixels: the next one reports them again.
  EXPECT_EQ(events.drags, (std::vector<Point>{Point(0, 0), Point(3, 0), Point(3, 0)}));
}

TEST_F(ButtonTest, DisabledWhileHeldStaysPressedUntilReset) {
  form_.on_pointer_button(press(12, 12));
  ok->set_enabled(false);
  EXPECT_EQ(look(*ok), "disabled");
  form_.on_pointer_button(release(12, 12));
  EXPECT_TRUE(ok->pressed());  // the form gives releases to active elements only
  ok->reset_press();
  EXPECT_FALSE(ok->pressed());
  // reset_press reports the release as cancelled.
  EXPECT_EQ(events.presses, (std::vector<std::string>{"down", "up cancelled"}));
  EXPECT_TRUE(events.clicks.empty());
  // A state change reaching a disabled button never clicks.
  ok->on_pointer_button(press(12, 12));
  ok->on_pointer_button(release(12, 12));
  EXPECT_TRUE(events.clicks.empty());
  EXPECT_EQ(events.presses.back(), "up cancelled");
}

TEST_F(ButtonTest, LoadedUnderADisabledFormItLooksNormalUntilTheFormChanges) {
  form_.set_enabled(false);
  ASSERT_TRUE(form_.load_from_skin(skin_, u"Screen"));
  Button& fresh = form_.child_as<Button>(u"ok");
  EXPECT_EQ(look(fresh), "normal");  // "parent enabled" starts at 1
  // Switching the form on and then off passes the change down, and only then does the child show
  // its disabled look.
  form_.set_enabled(true);
  form_.set_enabled(false);
  EXPECT_EQ(look(fresh), "disabled");
}

TEST_F(ButtonTest, BoundKeyClicksAtTheCentre) {
  EXPECT_EQ(ok->bind_key(), key::soft_left);
  EXPECT_EQ(plain->bind_key(), 0u);
  // soft_right is not ok's bound key, so the key is not handled.
  EXPECT_FALSE(ok->on_key(KeyEvent{key::soft_right, 1, 1}));
  EXPECT_TRUE(form_.on_key(KeyEvent{key::soft_left, 1, 1}));
  EXPECT_EQ(look(*ok), "pressed");
  EXPECT_TRUE(form_.on_key(KeyEvent{key::soft_left, 0, 1}));
  // The bound key clicks at ok's centre: (10 + 20 / 2, 10 + 10 / 2) = (20, 15).
  EXPECT_EQ(events.clicks, std::vector<Point>{Point(20, 15)});
}

TEST_F(ButtonTest, MissingLooksFallBackToNormal) {
  form_.on_pointer_button(press(55, 55));
  EXPECT_TRUE(plain->pressed());
  EXPECT_EQ(look(*plain), "normal");
  plain->set_enabled(false);
  // plain has no pressed or disabled look, so its normal look stays shown in every state.
  EXPECT_EQ(look(*plain), "normal");
}

TEST_F(ButtonTest, CaptionGoesToTheTextLook) {
  ok->set_caption(u"Go");
  EXPECT_EQ(form_.child_as<OldText>(u"#text").text(), u"Go");
}

TEST_F(ButtonTest, BindingANonButtonThrows) {
  // "#normal" exists but is not a button, and "nothing" does not exist; both throw NodeNotFound.
  EXPECT_THROW(bind_button(form_, u"#normal", events), skin::NodeNotFound);
  EXPECT_THROW(bind_button(form_, u"nothing", events), skin::NodeNotFound);
}

// Short declares 3 states but holds only two state buttons, so loading it throws and names the
// missing #state_2.
const char check_box_skin[] = R"(
node Screen {
  child checkbox box {
    states = integer 3
    text = string "Sound"
    child button "#state_0" { child oldtext "#text" { } }
    child button "#state_1" { child oldtext "#text" { } }
    child button "#state_2" { child oldtext "#text" { } }
  }
}
node Short {
  child checkbox box {
    states = integer 3
    child button "#state_0" { }
    child button "#state_1" { }
  }
}
)";

struct StateEvents : CheckBoxListener {
  void on_state_click(CheckBox&, const ClickInfo&) override { ++clicks; }
  void on_state_changed(CheckBox& box, bool notify) override { changes.push_back({box.state(), notify}); }
  int clicks = 0;
  std::vector<std::pair<uint32_t, bool>> changes;
};

class CheckBoxTest : public SkinTest {
 protected:
  std::string write_language() {
    // The language file maps "Sound" to "Son", so captions show the translation.
    write_bytes(dir_ / "lang.lng", "Sound=Son\n");
    return (dir_ / "lang.lng").string();
  }
  void click() {
    form_.on_pointer_button(press(5, 5));
    form_.on_pointer_button(release(5, 5));
  }
  std::vector<std::u16string> captions(CheckBox& box) {
    std::vector<std::u16string> all;
    for (uint32_t i = 0; i < box.state_count(); ++i) all.push_back(box.state_button(i)->caption());
    return all;
  }
};

TEST_F(CheckBoxTest, ClicksCycleTheStatesAndMoveTheCaption) {
  ASSERT_TRUE(skin_.reload_language(from_utf8(write_language())));
  build(check_box_skin, u"Screen");
  place(Point(10, 10));
  auto& box = form_.child_as<CheckBox>(u"box");
  EXPECT_EQ(box.state(), 0u);
  // Only the current state's button carries the caption; the others are left empty.
  EXPECT_EQ(captions(box), (std::vector<std::u16string>{u"Son", u"", u""}));
  std::vector<uint32_t> seen;
  for (int i = 0; i < 3; ++i) {
    click();
    seen.push_back(box.state());
    EXPECT_TRUE(box.state_button(box.state())->visible());
    EXPECT_EQ(box.state_button(box.state())->caption(), u"Son");
  }
  // Each click advances the state by one and wraps after the last: 0 goes to 1, then 2, then back
  // to 0.
  EXPECT_EQ(seen, (std::vector<uint32_t>{1, 2, 0}));
  StateEvents listener;
  box.set_listener(&listener);
  click();
  EXPECT_EQ(listener.clicks, 1);
  // With a listener set, a click goes to on_state_click and the state stays where it is.
  EXPECT_EQ(box.state(), 0u);  // the listener decides
  box.set_state(2, false);
  // set_state reports its notify flag as given, here false.
  EXPECT_EQ(listener.changes, (std::vector<std::pair<uint32_t, bool>>{{2, false}}));
  // Only the current state's button is visible.
  EXPECT_FALSE(box.state_button(0)->visible());
}

TEST_F(CheckBoxTest, MissingStateButtonThrows) {
  DisplayInfo display;
  ASSERT_TRUE(skin_.load_skin(write_skin(check_box_skin), display));
  try {
    form_.load_from_skin(skin_, u"Short");
    FAIL() << "no exception";
  } catch (const skin::NodeNotFound& e) {
    // The exception names both the element being loaded and the child it lacked.
    EXPECT_EQ(e.element_name(), u"box");
    EXPECT_EQ(e.child_name(), u"#state_2");
  }
}

// #line has ratio anchoring and 2-pixel borders on each side. In a 104-wide bar this leaves 100
// pixels, and the line's width is value times 100, rounded down.
const char progress_skin[] = R"(
node Screen {
  child progress bar {
    child color "#line" {
      anchor_x = string "RATIO"
      border_min = point 2 0
      border_max = point 2 0
    }
    child color back { }
  }
}
)";

TEST_F(SkinTest, ProgressClampsAndSizesItsLine) {
  build(progress_skin, u"Screen");
  place(Point(104, 10));
  auto& bar = form_.child_as<Progress>(u"bar");
  Node& line = form_.child(u"#line");
  Node& back = form_.child(u"back");
  // Before any value is set, the line has zero width and the bar's full height.
  EXPECT_EQ(line.size(), Point(0, 10));
  const struct {
    double value, stored;
    int32_t width;
  } cases[] = {{0.5, 0.5, 50}, {1.5, 1, 100}, {-2, 0, 0}, {0.999, 0.999, 99}, {0.005, 0.005, 0}};
  for (const auto& c : cases) {
    bar.set_value(c.value);
    EXPECT_EQ(bar.value(), c.stored);
    // place lays the form out again so that the new value reaches the line's size.
    place(Point(104, 10));
    EXPECT_EQ(line.position().x, 2);
    EXPECT_EQ(line.size().x, c.width) << c.value;
  }
  EXPECT_EQ(back.size(), Point(104, 10));
  bar.set_value(0.5);
  place(Point(104, 10));
  bar.set_value(0.5);
  // Setting a value equal to the current one leaves no layout pending.
  EXPECT_FALSE(form_.layout_pending());  // the same value lays out nothing
}

const char kinds_skin[] = R"(
node Screen {
  child image still {
    src = picture "art" 0 0 8 6
  }
  child image grows {
    grow = integer 1
    src = picture "art" 0 0 8 6
  }
  child oldtext label {
    halign = string "center"
    text = string "Exit"
  }
  child color fill { color = color #102030 }
  child clip window { }
}
node Untyped {
  child { }
}
)";

TEST_F(SkinTest, KindsReadTheirAttributes) {
  write_bitmap("art", Point(8, 6), [](int32_t, int32_t) { return 0xFFFF; });
  build(kinds_skin, u"Screen");
  int32_t preferred = 0, minimum = 0;
  // still has no grow attribute, so it measures 0 along x. grows has grow = 1 and measures its 8
  // by 6 picture as both its preferred and its minimum size.
  form_.child(u"still").cached_measure(Axis::x, preferred, minimum);
  EXPECT_EQ(Point(preferred, minimum), Point(0, 0));
  form_.child(u"grows").cached_measure(Axis::x, preferred, minimum);
  EXPECT_EQ(Point(preferred, minimum), Point(8, 8));
  form_.child(u"grows").cached_measure(Axis::y, preferred, minimum);
  EXPECT_EQ(Point(preferred, minimum), Point(6, 6));
  EXPECT_EQ(form_.child_as<OldText>(u"label").text(), u"Exit");
  EXPECT_EQ(form_.child_as<ColorRect>(u"fill").color(), Color(0x10, 0x20, 0x30));
  // A ColorRect with no colour from a skin is magenta.
  EXPECT_EQ(ColorRect(nullptr).color(), Color(255, 0, 255));

  // parse_halign accepts both "center" and "RIGHT". parse_valign maps "BOTTOM" to bottom but gives
  // vcenter for lowercase "bottom".
  EXPECT_EQ(parse_halign(u"center"), HAlign::center);
  EXPECT_EQ(parse_halign(u"RIGHT"), HAlign::right);
  EXPECT_EQ(parse_halign(u"JUSTIFY"), HAlign::justify);
  EXPECT_EQ(parse_valign(u"BOTTOM"), VAlign::bottom);
  EXPECT_EQ(parse_valign(u"bottom"), VAlign::vcenter);
}

TEST_F(SkinTest, RegistryBuildsKindsByExactName) {
  // create_node appends the new node as the last child of the parent it is given.
  Node* made = skin::create_node(u"button", &form_);
  EXPECT_EQ(form_.children().back(), made);
  EXPECT_NE(dynamic_cast<Button*>(made), nullptr);
  // Kind words match by exact case, so "Button" is not registered.
  EXPECT_THROW(skin::create_node(u"Button", &form_), skin::NodeNotRegistered);
  write_bitmap("art", Point(8, 6), [](int32_t, int32_t) { return 0xFFFF; });
  DisplayInfo display;
  ASSERT_TRUE(skin_.load_skin(write_skin(kinds_skin), display));
  try {
    form_.load_from_skin(skin_, u"Untyped");
    FAIL() << "no exception";
  } catch (const skin::NodeNotRegistered& e) {
    // A child with no kind throws NodeNotRegistered carrying an empty kind.
    EXPECT_EQ(e.kind(), u"");
  }
  // A node name missing from the skin makes load_from_skin return false instead of throwing.
  EXPECT_FALSE(form_.load_from_skin(skin_, u"Nothing"));
}

}  // namespace
