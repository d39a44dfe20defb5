// The default skins laid out on the screens they must serve: small and large,
// portrait and landscape, high density, and in Russian, whose words are
// longer. Every element a screen binds must lie on the screen with a size,
// and the parts that share a screen must not run into each other.
// With VANTORO_SKIN_PREVIEWS set to a folder, each screen is also written
// there as a PNG.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "widgets/menu_panel/menu_panel.h"
#include "widgets/text/text.h"
#include "widgets/vlist/vlist.h"
#include "base/utf.h"
#include "sample_data.h"
#include "skin_screens.h"

namespace {

// Sizes are in pixels. Each setup's label, such as 480x800@192 or 240x320-russian, names the test
// instance and the preview files.
const ScreenSetup kSetups[] = {
    {{240, 320}, 96, "english"}, {{320, 240}, 96, "english"}, {{480, 800}, 96, "english"},
    {{800, 480}, 96, "english"}, {{480, 800}, 192, "english"}, {{800, 480}, 192, "english"},
    {{240, 320}, 96, "russian"}, {{320, 240}, 96, "russian"},
};

// The edges of a node's rectangle, with right and bottom being position plus size.
struct Box {
  int32_t left, top, right, bottom;
};

Box box_of(const Node& node) {
  return {node.position().x, node.position().y, node.position().x + node.size().x, node.position().y + node.size().y};
}

// A missing element is recorded as a failure and the root is returned instead, so the test goes on
// and later checks run against the root.
Node& find(const Node& root, std::u16string_view name) {
  Node* node = root.find_child(name);
  if (!node) ADD_FAILURE() << "no element " << to_utf8(std::u16string(name));
  return node ? *node : const_cast<Node&>(root);
}

// Hidden elements are skipped. A shown one needs a positive size and must lie between 0 and the
// screen's width and height.
void expect_on_screen(const Node& root, const std::vector<std::u16string>& names, Point screen) {
  for (const std::u16string& name : names) {
    const Node& node = find(root, name);
    if (!node.shown()) continue;
    const Box b = box_of(node);
    const std::string what = to_utf8(name);
    EXPECT_GT(node.size().x, 0) << what;
    EXPECT_GT(node.size().y, 0) << what;
    EXPECT_GE(b.left, 0) << what;
    EXPECT_GE(b.top, 0) << what;
    EXPECT_LE(b.right, screen.x) << what;
    EXPECT_LE(b.bottom, screen.y) << what;
  }
}

void expect_inside(const Node& inner, const Node& outer, const std::string& what) {
  const Box i = box_of(inner), o = box_of(outer);
  EXPECT_TRUE(i.left >= o.left && i.top >= o.top && i.right <= o.right && i.bottom <= o.bottom)
      << what << ": (" << i.left << "," << i.top << ")-(" << i.right << "," << i.bottom << ") outside (" << o.left
      << "," << o.top << ")-(" << o.right << "," << o.bottom << ")";
}

// The lock panel is disabled in both states. Only its visibility, the visibility of unlocked and
// locking, and whether the top buttons respond change with locked.
void apply_lock_state(Node& main, bool locked) {
  find(main, u"locked").set_enabled(false);
  find(main, u"top_buttons").set_enabled(!locked);
  find(main, u"unlocked").set_visible(!locked);
  find(main, u"locked").set_visible(locked);
  find(main, u"locking").set_visible(locked);
}

const std::vector<std::u16string> kMainNames = {
    u"listApps", u"btnListUp", u"btnListDown", u"time2", u"operator", u"btnProfiles", u"battery",
    u"signal_strength", u"btnBattery", u"locked", u"btnLock", u"unlocked", u"locking", u"top_buttons",
    u"date", u"time", u"button0", u"button1", u"button2", u"button3"};

// Members are built in declaration order, so screens_ exists before scale_ and sample_list_ read
// it; sample_list_ must stay declared after screens_.
class ScreenLayout : public ::testing::TestWithParam<ScreenSetup> {
 protected:
  ScreenLayout() : screens_(GetParam()), scale_(screens_.scale()), size_(GetParam().size) {}

  // The list gets its source and row count before lay_out. sample_list_ lives in the fixture, so
  // it outlives every form a test builds.
  std::unique_ptr<Form> main_screen(bool locked) {
    auto main = screens_.build(screens_.main_skin(), u"Main");
    fill_main_screen(*main);
    apply_lock_state(*main, locked);
    auto& list = static_cast<VList&>(find(*main, u"listApps"));
    list.set_source(&sample_list_);
    list.reset(sample_list_.row_count());
    screens_.lay_out(*main);
    return main;
  }

  SkinScreens screens_;
  int32_t scale_;
  Point size_;
  SampleList sample_list_{screens_.main_skin(), icons_per_row(GetParam().size.x, screens_.scale() == 2)};
};

TEST_P(ScreenLayout, ProgramListShowsTheTopBarAndRowsOfIcons) {
  auto main = main_screen(false);
  const RenderSurface frame = screens_.paint(*main);  // drawing materialises the rows
  screens_.keep_preview(frame, "main");
  expect_on_screen(*main, kMainNames, size_);

  auto& list = static_cast<VList&>(find(*main, u"listApps"));
  // At scale 2 the list needs at least 360 pixels.
  EXPECT_GE(list.size().y, 2 * 90 * scale_) << "two rows of icons at least";
  EXPECT_GE(list.position().y, find(*main, u"top_buttons").position().y + find(*main, u"top_buttons").size().y);

  // The first favourites row: its slots side by side within the list.
  VListRow* row = list.row(2);
  ASSERT_NE(row, nullptr);
  const int32_t per_row = icons_per_row(size_.x, scale_ == 2);
  // Starting at the list's left edge, each slot must begin at or after the point where the one
  // before ended, so slots never overlap and run left to right.
  int32_t previous_right = list.position().x;
  for (int32_t i = 0; i < per_row; ++i) {
    const Node& slot = find(*row, u"icon" + from_utf8(std::to_string(i)));
    ASSERT_TRUE(slot.shown()) << i;
    // Each slot must be at least 58 points wide, the same width icons_per_row divides by.
    EXPECT_GE(slot.size().x, 58 * scale_) << i;
    EXPECT_GE(slot.position().x, previous_right) << i;
    previous_right = slot.position().x + slot.size().x;
    expect_inside(find(slot, u"image"), slot, "icon image " + std::to_string(i));
    expect_inside(find(slot, u"text"), slot, "icon name " + std::to_string(i));
    // A name too long for its label ends in "…" within the label.
    const auto& label = static_cast<const Text&>(find(slot, u"text"));
    // The laid-out text must be no taller than its label.
    EXPECT_LE(label.text_height(), label.size().y) << "icon name " << i;
    if (label.text() == u"Messaging and Video Calls") {
      EXPECT_EQ(label.segments().back().text, u"\u2026");
    }
  }
  EXPECT_LE(previous_right, list.position().x + list.size().x);
}

TEST_P(ScreenLayout, LockPanelKeepsClockButtonsAndKnobApart) {
  auto main = main_screen(true);
  screens_.keep_preview(screens_.paint(*main), "lock");
  expect_on_screen(*main, kMainNames, size_);

  const Node& knob = find(*main, u"btnLock");
  const Node& track = *knob.parent();
  EXPECT_GE(track.size().x, 2 * knob.size().x) << "the knob needs room to slide";
  // Walks from the knob up through every ancestor, so the check fails if any of them is the
  // disabled lock panel.
  for (const Node* up = &knob; up; up = up->parent()) {
    EXPECT_NE(up->name(), u"locked") << "the lock panel is disabled; the knob must lie outside it";
  }
  const Box date = box_of(find(*main, u"date"));
  const Box buttons = box_of(find(find(*main, u"locked"), u"button0"));
  EXPECT_GE(buttons.top, date.bottom) << "quick buttons below the date";
  // Both checks use button0 only, taken from inside the lock panel.
  EXPECT_LE(buttons.bottom, box_of(track).top) << "quick buttons above the knob's track";
}

TEST_P(ScreenLayout, MenusFitTheScreen) {
  auto main = main_screen(false);
  screens_.app().push_form(*main, false);
  SampleMenus pages(screens_.main_skin());
  MenuPanel menu(Application::instance(), 0, screens_.main_skin(), pages, u"Menu", u"MenuElement");
  for (const char16_t* key : {u"MainMenu", u"ProfilesMenu", u"AppMenu", u"Language", u"Exit"}) {
    menu.open(key, u"", true);
    // Runs 0.6 s of frames before checking, and again after each menu is removed.
    screens_.run_frames(0.6);
    screens_.keep_preview(screens_.frame(), "menu-" + to_utf8(key));
    const std::string what = to_utf8(key);
    expect_on_screen(menu, {u"panel"}, size_);
    expect_inside(find(menu, u"caption"), menu.panel(), what + " caption");
    const VList& rows = menu.vlist();
    expect_inside(rows, menu.panel(), what + " list");
    // Screens 320 points tall show a whole menu; shorter ones scroll it.
    const int32_t wanted = size_.y / scale_ >= 320 ? rows.count() : 2;
    EXPECT_GE(rows.size().y, wanted * 44 * scale_) << what;
    for (int32_t i = 0; i < wanted; ++i) {
      const VListRow* row = rows.row(i);
      ASSERT_NE(row, nullptr) << what << " " << i;
      // Each required row's text element needs 100 points of width.
      EXPECT_GE(find(*row, u"#text").size().x, 100 * scale_) << what << " " << i;
    }
    screens_.app().remove_form(menu);
    screens_.run_frames(0.6);
  }
}

TEST_P(ScreenLayout, SmallScreensFitTheirCards) {
  struct Case {
    const char16_t* node;
    std::vector<std::u16string> names;
    bool splash;
  };
  const Case cases[] = {
      {u"About", {u"about_panel", u"list", u"back"}, false},
      {u"Help", {u"help_panel", u"text", u"back"}, false},
      {u"CloseWaiter", {u"caption", u"btnCancel", u"btnTerminate", u"dot0", u"dot1", u"dot2"}, false},
      {u"UninstallWaiter", {u"caption", u"dot0", u"dot1", u"dot2"}, false},
      {u"Splash", {u"card"}, true},
  };
  for (const Case& c : cases) {
    // Splash comes from the splash skin; the other cards come from the main skin.
    auto form = screens_.build(c.splash ? screens_.splash_skin() : screens_.main_skin(), c.node);
    // The same caption and long help text are set on every card; the text has line breaks and a
    // bullet.
    form->set_text(u"caption", u"Calculator");
    form->set_text(u"text", u"Vantoro\n\nHold an icon for half a second to open its menu: Run or Switch to, Add to "
                            u"favourites, Close and Uninstall.\n\u2022 The quick buttons open your messages.");
    // Turns off red in dot0 and dot2 where those dots exist, leaving dot1 lit.
    for (const char16_t* dot : {u"dot0", u"dot2"}) {
      if (Node* node = form->find_child(dot)) find(*node, u"red").set_visible(false);
    }
    screens_.lay_out(*form);
    screens_.keep_preview(screens_.paint(*form), to_utf8(c.node));
    expect_on_screen(*form, c.names, size_);
    for (const std::u16string& name : c.names) {
      // Each dot's red element must lie inside its dot, whether lit or not.
      if (name.starts_with(u"dot")) expect_inside(find(find(*form, name), u"red"), find(*form, name), "lit dot");
    }
  }
}

// gtest instance names allow only letters, digits and underscores, so 480x800@192 becomes
// 480x800_192 and 240x320-russian becomes 240x320_russian.
INSTANTIATE_TEST_SUITE_P(Screens, ScreenLayout, ::testing::ValuesIn(kSetups),
                         [](const ::testing::TestParamInfo<ScreenSetup>& info) {
                           std::string name = info.param.label();
                           for (char& c : name) {
                             if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

}  // namespace
