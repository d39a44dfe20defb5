// Type to find on the main screen: typed letters open the search row with
// the programs found, best first; Backspace, clearing and Escape, Enter,
// the arrows, and the field that brings up the input panel.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/eventually.h"
#include "widgets/edit/edit.h"
#include "screen_fixture.h"

namespace {

// Each test starts with four programs in the user's applications. Calculator's command creates
// marker(), so its launch shows up on disk. Notes carries the keywords calc and memo, which lets
// it match "cal" without its name.
class SearchTest : public ScreenFixture {
 protected:
  void SetUp() override {
    add_program("scale.desktop", "Scale", "true");
    add_program("files.desktop", "Local Files", "true");
    add_program("org.gnome.Calculator.desktop", "Calculator", "touch " + marker().string());
    // The trailing text is added to the entry as an extra key line.
    catalogue_.xdg().add_application(catalogue_.xdg().user_applications(), "notes.desktop", "Notes", "true",
                                     "Keywords=calc;memo;\n");
  }
  // This file does not exist until Calculator's command has run.
  std::filesystem::path marker() { return catalogue_.xdg().root() / "calculator-started"; }
  // Names in the screen's result order, which is best first.
  std::vector<std::u16string> found() const {
    std::vector<std::u16string> names;
    for (const CatalogueItem* item : screen_->search_results()) names.push_back(item->name);
    return names;
  }
  // The caption of icon `slot` in list row `row`, if the row shows one.
  std::u16string shown(int32_t row, int32_t slot) const {
    // A missing row gives an empty string. The icon child is named "icon" plus a single digit
    // character, so slot must be 0 to 9. A hidden icon or one without a Text child also gives
    // empty.
    const VListRow* element = screen_->list().row(row);
    const Node* icon = element ? element->find_child(u"icon" + std::u16string(1, char16_t(u'0' + slot))) : nullptr;
    const auto* text = icon && icon->visible() ? dynamic_cast<const Text*>(icon->find_child(u"text")) : nullptr;
    return text ? text->text() : u"";
  }
};

using Names = std::vector<std::u16string>;

TEST_F(SearchTest, TypedLettersShowWhatTheyFindBestFirst) {
  MainScreen& screen = start();
  type(u"c");
  ASSERT_TRUE(screen.searching());
  type(u"a");
  type(u"l");
  EXPECT_EQ(screen.search_text(), u"cal");
  EXPECT_EQ(found(), (Names{u"Calculator", u"Notes", u"Local Files", u"Scale"}));
  // Row 0 is the search row with the query; row 1 holds the four results as icon slots 0 to 3.
  EXPECT_EQ(screen.list().count(), 2);
  EXPECT_EQ(shown(1, 0), u"Calculator");
  EXPECT_EQ(shown(1, 3), u"Scale");
  auto* query = dynamic_cast<Text*>(screen.list().row(0)->find_child(u"query"));
  ASSERT_TRUE(query);
  EXPECT_EQ(query->text(), u"cal");
  EXPECT_FALSE(screen.list().row(0)->find_child(u"nothing")->visible());
  // "calq" matches nothing, so only the search row is left, now showing its "nothing" element.
  type(u"q");
  EXPECT_TRUE(found().empty());
  EXPECT_EQ(screen.list().count(), 1);
  EXPECT_TRUE(screen.list().row(0)->find_child(u"nothing")->visible());
}

TEST_F(SearchTest, BackspaceTakesBackACharacterAndClearingOrEscapeEndsTheSearch) {
  MainScreen& screen = start();
  const int32_t rows = screen.list().count();
  type(u"no");
  EXPECT_EQ(found(), (Names{u"Notes", u"Calculator"}));  // org.gnome.Calculator
  key("Backspace");
  EXPECT_EQ(screen.search_text(), u"n");
  EXPECT_EQ(found(), (Names{u"Notes", u"Calculator"}));
  // Taking back the last character empties the text, which ends the search and restores the
  // earlier row count.
  key("Backspace");
  EXPECT_FALSE(screen.searching());
  EXPECT_EQ(screen.list().count(), rows);
  type(u"sc");
  escape();
  EXPECT_FALSE(screen.searching());
  EXPECT_EQ(screen.list().count(), rows);
  // Only letters and digits start a search.
  type(u" ");
  type(u"-");
  EXPECT_FALSE(screen.searching());
}

TEST_F(SearchTest, EnterStartsTheBestUnlessTheFocusStandsOnAnother) {
  MainScreen& screen = start();
  type(u"calc");
  // With no focus shown, Enter launches the best result, Calculator, whose command creates the
  // marker.
  key("Enter");
  const std::filesystem::path started = marker();
  // The launch is a separate process, so the marker is polled for.
  EXPECT_TRUE(eventually_within([&] { return std::filesystem::exists(started); }));
  EXPECT_FALSE(screen.searching());

  type(u"cal");
  key("Down");  // shows the focus on the best item found
  EXPECT_EQ(app_->key_focus().current(screen)->place.row, 1);
  EXPECT_EQ(app_->key_focus().current(screen)->place.slot, 0);
  // Right moves the focus from the best result to the second one, Notes.
  key("Right");
  EXPECT_EQ(app_->key_focus().current(screen)->place.row, 1);
  EXPECT_EQ(app_->key_focus().current(screen)->place.slot, 1);
  // Nothing is selected until the item menu opens.
  EXPECT_EQ(screen.selected_item().name, u"");
  key_down("Enter");
  // Seven frames of 0.1 s hold Enter long enough to open the item menu instead of launching.
  frames(7, 0.1);
  key_up("Enter");
  EXPECT_EQ(top(), &screen.menu()) << "held: the item menu of the focused item";
  EXPECT_EQ(screen.selected_item().name, u"Notes");
}

TEST_F(SearchTest, TheSearchButtonsFieldTakesTheTextInputAndLockingEndsTheSearch) {
  MainScreen& screen = start();
  // Started with an empty text and the field flag set, the query element is an Edit that takes the
  // text input.
  screen.start_search(u"", true);
  frame();
  ASSERT_TRUE(screen.searching());
  auto* field = dynamic_cast<Edit*>(screen.list().row(0)->find_child(u"query"));
  ASSERT_TRUE(field);
  EXPECT_EQ(app_->text_input(), field);
  type(u"sca");
  EXPECT_EQ(found(), (Names{u"Scale"}));
  const VListRow& row = *screen.list().row(0);
  const Node& close = row.child(u"btnSearchClose");
  // Same centre rule as where(): list x plus the button's x and half its width, row top plus its y
  // and half its height.
  tap(screen.list().position().x + close.position().x + close.size().x / 2,
      static_cast<int32_t>(screen.list().row_top(row)) + close.position().y + close.size().y / 2);
  EXPECT_FALSE(screen.searching());
  EXPECT_EQ(app_->text_input(), nullptr);

  // A new search is started so that locking has one to end.
  type(u"s");
  screen.lock(true);
  EXPECT_FALSE(screen.searching());
  type(u"s");
  EXPECT_FALSE(screen.searching()) << "no search while locked";
}

}  // namespace
