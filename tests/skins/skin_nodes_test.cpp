// Every skin node and element that the launcher screens look up by name is
// in the default skins, with the kind the screens take it for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "widgets/text/text.h"
#include "widgets/vlist/vlist.h"
#include "base/utf.h"
#include "widgets/check_box/check_box.h"
#include "widgets/progress/progress.h"
#include "skin_screens.h"

namespace {

// Appends one character, u'0'+i, so the names are right only for counts up to 10; it is used here
// with 3, 4 and 6.
std::vector<std::u16string> numbered(const std::u16string& stem, int count) {
  std::vector<std::u16string> out;
  for (int i = 0; i < count; ++i) out.push_back(stem + static_cast<char16_t>(u'0' + i));
  return out;
}

// a is taken by value and extended, so neither operand changes.
std::vector<std::u16string> operator+(std::vector<std::u16string> a, const std::vector<std::u16string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct NodeCase {
  const char16_t* node;
  std::vector<std::u16string> elements;  // searched anywhere below the node
};

// button0 to button3 plus indicator, required both in Main and in Element4Buttons.
const std::vector<std::u16string> kQuickBlock = numbered(u"button", 4) + std::vector<std::u16string>{u"indicator"};
const std::vector<std::u16string> kIconParts = {u"text",  u"running",   u"uninstallable", u"setting", u"favorite",
                                                u"image", u"long_wait", u"badge"};
// dot0 to dot2 plus the red element that screen_layout_test.cpp hides and checks inside them.
const std::vector<std::u16string> kDots = numbered(u"dot", 3) + std::vector<std::u16string>{u"red"};
const std::vector<std::u16string> kMenuRow = {u"#text"};

// Each node must build from the main skin, and each listed element must be found from the built
// form; the separators only need to build. Every menu row variant has its Disabled counterpart
// listed.
const NodeCase kMainSkin[] = {
    {u"Main",
     std::vector<std::u16string>{u"listApps", u"btnListUp", u"btnListDown", u"time2", u"operator", u"btnProfiles",
                                 u"battery", u"signal_strength", u"btnBattery", u"locked", u"btnLock", u"unlocked",
                                 u"locking", u"top_buttons", u"date", u"time"} +
         kQuickBlock},
    {u"Element4Buttons", kQuickBlock},
    {u"Element4Icons", numbered(u"icon", 6) + kIconParts},
    {u"ElementSeparatorFavs", {}},
    {u"ElementSeparatorApps", {}},
    {u"ElementSeparatorSettings", {}},
    {u"ElementAbout", {u"btnMenu"}},
    {u"Menu", {u"panel", u"caption", u"vlist"}},
    {u"MenuElement", kMenuRow + std::vector<std::u16string>{u"checked", u"separator"}},
    {u"MenuElementDisabled", kMenuRow},
    {u"MenuElementCancel", kMenuRow},
    {u"MenuElementCancelDisabled", kMenuRow},
    {u"MenuElementRed", kMenuRow},
    {u"MenuElementRedDisabled", kMenuRow},
    {u"MenuElementRing", kMenuRow},
    {u"MenuElementRingDisabled", kMenuRow},
    {u"MenuElementVibrate", kMenuRow},
    {u"MenuElementVibrateDisabled", kMenuRow},
    {u"MenuElementSilent", kMenuRow},
    {u"MenuElementSilentDisabled", kMenuRow},
    {u"About", {u"about_panel", u"list", u"back"}},
    {u"Help", {u"text", u"back"}},
    {u"CloseWaiter", std::vector<std::u16string>{u"caption", u"btnCancel", u"btnTerminate"} + kDots},
    {u"UninstallWaiter", std::vector<std::u16string>{u"caption"} + kDots},
};

class SkinNodes : public ::testing::Test {
 protected:
  // Uses a default-constructed ScreenSetup; nothing here is laid out or painted.
  SkinScreens screens_{ScreenSetup{}};
};

TEST_F(SkinNodes, MainSkinHasEveryNodeAndElementTheScreensBind) {
  for (const NodeCase& c : kMainSkin) {
    const std::string node = to_utf8(c.node);
    std::unique_ptr<Form> form;
    // A node that fails to build ends the test at once, while missing elements are each reported
    // and the loop goes on.
    ASSERT_NO_THROW(form = screens_.build(screens_.main_skin(), c.node)) << node;
    for (const std::u16string& element : c.elements) {
      EXPECT_NE(form->find_child(element), nullptr) << node << " has no " << to_utf8(element);
    }
  }
}

TEST_F(SkinNodes, SplashSkinHasItsScreen) {
  EXPECT_NO_THROW(screens_.build(screens_.splash_skin(), u"Splash"));
}

// The screens take these elements for their classes without checking.
TEST_F(SkinNodes, BoundElementsHaveTheKindsTheScreensExpect) {
  auto main = screens_.build(screens_.main_skin(), u"Main");
  // Each dynamic_cast must be non-null, which shows the element is of the class that the other
  // code here casts it to with an unchecked static_cast.
  EXPECT_NE(dynamic_cast<VList*>(main->find_child(u"listApps")), nullptr);
  // btnLock must be built as UnlockKnob, the kind SkinScreens registers under unlock_button.
  EXPECT_NE(dynamic_cast<UnlockKnob*>(main->find_child(u"btnLock")), nullptr);
  for (const char16_t* gauge : {u"battery", u"signal_strength"}) {
    EXPECT_NE(dynamic_cast<Progress*>(main->find_child(gauge)), nullptr) << to_utf8(gauge);
  }
  for (const char16_t* name : {u"btnListUp", u"btnListDown", u"time2", u"operator", u"btnBattery"}) {
    EXPECT_NE(dynamic_cast<Button*>(main->find_child(name)), nullptr) << to_utf8(name);
  }
  for (const char16_t* name : {u"date", u"time"}) {
    // date and time are looked up under locking.
    EXPECT_NE(dynamic_cast<Text*>(main->find_child(u"locking")->find_child(name)), nullptr) << to_utf8(name);
  }
  // One state per sound profile: ring, vibrate, silent.
  auto* profiles = dynamic_cast<CheckBox*>(main->find_child(u"btnProfiles"));
  ASSERT_NE(profiles, nullptr);
  // Index 2 must be accepted and no #state_3 element may exist, which bounds the states from both
  // sides.
  EXPECT_NO_THROW(profiles->set_state(2, false));
  EXPECT_EQ(profiles->find_child(u"#state_3"), nullptr);

  auto icons = screens_.build(screens_.main_skin(), u"Element4Icons");
  for (int i = 0; i < 6; ++i) {
    Node* icon = icons->find_child(u"icon" + std::u16string(1, static_cast<char16_t>(u'0' + i)));
    // ASSERT is used because the next two lines look inside icon.
    ASSERT_NE(dynamic_cast<Button*>(icon), nullptr) << i;
    EXPECT_NE(dynamic_cast<Progress*>(icon->find_child(u"long_wait")), nullptr) << i;
    EXPECT_NE(dynamic_cast<Text*>(icon->find_child(u"text")), nullptr) << i;
  }
  auto help = screens_.build(screens_.main_skin(), u"Help");
  EXPECT_NE(dynamic_cast<Text*>(help->find_child(u"text")), nullptr);
  EXPECT_NE(dynamic_cast<Button*>(help->find_child(u"back")), nullptr);
  auto menu = screens_.build(screens_.main_skin(), u"Menu");
  EXPECT_NE(dynamic_cast<Text*>(menu->find_child(u"caption")), nullptr);
  EXPECT_NE(dynamic_cast<VList*>(menu->find_child(u"vlist")), nullptr);
  for (const char16_t* name : {u"CloseWaiter", u"UninstallWaiter"}) {
    auto waiter = screens_.build(screens_.main_skin(), name);
    EXPECT_NE(dynamic_cast<Text*>(waiter->find_child(u"caption")), nullptr) << to_utf8(name);
  }
}

}  // namespace
