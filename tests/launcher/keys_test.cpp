// The launcher without touch: Back closes what is on top (menus, the about
// screen, the close waiter) and brings the list to its top, a press outside
// a menu's panel closes the menu, the soft keys open the main and the
// profiles menu, the arrows walk a focus over what can be tapped, Enter
// taps it and holding Enter or the context key holds it, and the lock
// opens by holding its key.
#include <gtest/gtest.h>

#include <filesystem>

#include "launcher/about_screen.h"
#include "launcher/close_waiter.h"
#include "input/key_names.h"
#include "base/utf.h"
#include "widgets/text/text.h"
#include "support/eventually.h"
#include "screen_fixture.h"

namespace {

class KeysTest : public ScreenFixture {
 protected:
  std::optional<FocusTarget> focused() const {
    auto* form = dynamic_cast<Form*>(top());
    return form ? app_->key_focus().current(*form) : std::nullopt;
  }
  // What the focused element shows: an icon's caption, a menu entry's text,
  // else its name.
  std::u16string focused_text() const {
    const std::optional<FocusTarget> target = focused();
    if (!target) return u"(none)";
    const std::u16string& name = target->element->name();
    if (!name.empty() && !name.starts_with(u"icon")) return name;
    for (const char16_t* name : {u"text", u"#text"}) {
      if (auto* text = dynamic_cast<const Text*>(target->element->find_child(name)); text && !text->text().empty())
        return text->text();
    }
    return name;
  }
  // Keys in a row, a frame after each.
  void keys(std::initializer_list<const char*> names) {
    for (const char* name : names) key(name);
  }
  // Enough programs for the list to scroll: 4 a row, 90 px a row.
  void add_programs(int count) {
    for (int i = 0; i < count; ++i) {
      const std::string name = "Program" + std::to_string(100 + i);
      add_program(name + ".desktop", name, "true");
    }
  }
};

TEST_F(KeysTest, BackAndAPressOutsideThePanelCloseAMenuAsCancelDoes) {
  MainScreen& screen = start();
  for (const char* way : {"back", "outside"}) {
    SCOPED_TRACE(way);
    key("SOFT_LEFT");
    ASSERT_EQ(top(), &screen.menu());
    EXPECT_EQ(menu_keys().front(), u"About");
    if (std::string(way) == "back") {
      key("Backspace");
    } else {
      tap(120, 60);  // the panel lies at y 120..320
    }
    EXPECT_EQ(top(), &screen);
    EXPECT_TRUE(screen.menu().entries().empty());
    frames(3);
    EXPECT_EQ(top(), &screen) << "the key's release and the tap's release do nothing below";
  }
  // A press inside the panel is the menu's own.
  key("SOFT_RIGHT");
  ASSERT_EQ(top(), &screen.menu());
  EXPECT_EQ(menu_keys().front(), u"ProfileRing");
  tap(120, 130);  // the caption
  EXPECT_EQ(top(), &screen.menu());
}

TEST_F(KeysTest, BackClosesTheAboutScreenAndTheCloseWaiter) {
  const auto running = catalogue_.program("running");
  add_program("running.desktop", "Running", running.string());
  catalogue_.windows().add(7, path16(running));
  MainScreen& screen = start();
  screen.open_menu(u"About");
  frames(20);
  ASSERT_EQ(top(), &screen.about());
  key("Backspace");
  frames(20);
  EXPECT_EQ(top(), &screen);

  hold(u"Running");
  tap(skin_.translate(u"AppClose"));
  ASSERT_EQ(top(), &screen.close_waiter());
  key("Backspace");
  EXPECT_EQ(top(), &screen);
}

TEST_F(KeysTest, BackOnTheMainScreenBringsTheListToItsTop) {
  add_programs(20);
  MainScreen& screen = start();
  screen.list_down();
  screen.list_down();
  frame();
  ASSERT_GT(screen.first_shown_row(), 2);
  key("Backspace");
  EXPECT_EQ(screen.first_shown_row(), 0);
}

TEST_F(KeysTest, WhileLockedTheKeysOpenNothing) {
  MainScreen& screen = start(false);
  for (const char* name : {"SOFT_LEFT", "SOFT_RIGHT", "Backspace"}) key(name);
  EXPECT_EQ(top(), &screen);
  EXPECT_TRUE(screen.locked());
}

TEST_F(KeysTest, ArrowsWalkTheFocusOverTheButtonsTheListAndTheTopBar) {
  add_programs(6);  // two rows of icons: 4 and 2
  MainScreen& screen = start();
  EXPECT_FALSE(focused()) << "no focus before the first key";
  key("Down");
  EXPECT_EQ(focused_text(), u"button0") << "the first key shows the focus on the list's first button";
  keys({"Right", "Right"});
  EXPECT_EQ(focused_text(), u"button2");
  // Down skips the separators and keeps the column.
  key("Down");
  EXPECT_EQ(focused_text(), u"Program102");
  // Along a row, and on into the next and the previous row at its ends.
  keys({"Right", "Right"});
  EXPECT_EQ(focused_text(), u"Program104");
  key("Left");
  EXPECT_EQ(focused_text(), u"Program103");
  key("Down");
  EXPECT_EQ(focused_text(), u"Program105") << "the nearest icon of a shorter row";
  // Up out of the list reaches the top bar, and left and right walk it.
  keys({"Up", "Up", "Up"});
  const std::optional<FocusTarget> top_bar = focused();
  ASSERT_TRUE(top_bar);
  EXPECT_FALSE(top_bar->place.list) << to_utf8(focused_text());
  EXPECT_LT(top_bar->position.y, 24);
  const std::u16string before = focused_text();
  key("Left");
  EXPECT_NE(focused_text(), before);
  EXPECT_EQ(top(), &screen);
}

TEST_F(KeysTest, TheFocusKeepsItsRowInViewAndGoesWithTheNextTouch) {
  add_programs(40);
  MainScreen& screen = start();
  key("Down");
  for (int i = 0; i < 8; ++i) key("Down");
  const std::optional<FocusTarget> target = focused();
  ASSERT_TRUE(target);
  EXPECT_GE(target->place.row, 8);
  const VList& list = screen.list();
  EXPECT_GE(target->position.y, list.position().y);
  EXPECT_LE(target->position.y + target->size.y, list.position().y + list.size().y);
  EXPECT_EQ(pixel(target->position.x, target->position.y), 0xFFFF) << "the frame of a skin without a focus look";
  tap(120, 10);
  EXPECT_FALSE(focused());
  EXPECT_FALSE(app_->key_focus().shown());
}

TEST_F(KeysTest, EnterTapsTheFocusedIconAndHoldingItOrTheContextKeyOpensItsMenu) {
  const std::filesystem::path marker = catalogue_.xdg().root() / "started";
  add_program("toucher.desktop", "Toucher", "touch " + marker.string());
  MainScreen& screen = start();
  keys({"Down", "Down"});
  ASSERT_EQ(focused_text(), u"Toucher");
  key("Enter");
  EXPECT_TRUE(eventually_within([&] { return std::filesystem::exists(marker); }));
  EXPECT_EQ(top(), &screen);

  // Held half a second: the item menu of the focused icon, focus on its first entry.
  key_down("Enter");
  frames(7, 0.1);
  key_up("Enter");
  frame();
  ASSERT_EQ(top(), &screen.menu());
  EXPECT_EQ(screen.selected_item().name, u"Toucher");
  EXPECT_EQ(focused_text(), skin_.translate(u"AppRun"));
  keys({"Down", "Down", "Down"});  // Run, Add to favourites, Hide, Cancel
  EXPECT_EQ(focused_text(), skin_.translate(u"Cancel"));
  key("Enter");
  EXPECT_EQ(top(), &screen);
  EXPECT_EQ(focused_text(), u"Toucher") << "back where it was";

  key_down("ContextMenu");
  frames(7, 0.1);
  key_up("ContextMenu");
  EXPECT_EQ(top(), &screen.menu());
}

TEST_F(KeysTest, HoldingTheUnlockKeyForASecondUnlocks) {
  MainScreen& screen = start(false);
  auto& knob = dynamic_cast<UnlockButton&>(*screen.find_child(u"btnLock"));
  EXPECT_EQ(knob.unlock_key(), key::star);
  // Let go after half a second: the knob, half way, slides back.
  key_down("*");
  frames(5, 0.1);
  EXPECT_GT(knob.offset(), 0);
  key_up("*");
  frames(10, 0.1);
  EXPECT_TRUE(screen.locked());
  EXPECT_EQ(knob.offset(), 0);
  // Held for the whole second.
  key_down("*");
  frames(11, 0.1);
  EXPECT_FALSE(screen.locked());
  key_up("*");
}

}  // namespace
