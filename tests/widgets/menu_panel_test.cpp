// The menu panel on a real application object: pages from a provider,
// taps on its rows, refreshes in place and closing.
#include "widgets/menu_panel/menu_panel.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "base/utf.h"
#include "widgets/text/text.h"
#include "skin/compiler/skin_source_compiler.h"
#include "support/fake_display.h"
#include "support/scoped_registry.h"
#include "support/test_paths.h"

namespace {

// Skin source compiled in the constructor. "Menu" holds the panel with its caption text and vlist,
// while "NoPanel" has a vlist but no panel, which makes construction throw. "MenuElement" rows
// carry the normal and pressed colours, "#text", "separator" and "checked". "MenuElementDisabled"
// adds "greyed", and "MenuElementRed" is 40 high instead of 30, so the tests can tell which record
// built a row.
const char menu_skin[] = R"(
node Menu {
    child color dim { color = color #000000 }
    child node panel {
        child text caption {
            anchor_y = string "MIN_SIDE"
            design_size = point 0 20
        }
        child vlist vlist {
            border_min = point 0 20
        }
    }
}
node NoPanel {
    child vlist vlist { }
}
node MenuElement {
    design_size = point 0 30
    child color "#vlist_normal" { color = color #0000FF }
    child color "#vlist_pressed" { color = color #00FF00 }
    child text "#text" { }
    child node separator { }
    child node checked { }
}
node MenuElementDisabled {
    design_size = point 0 30
    child text "#text" { }
    child node greyed { }
}
node MenuElementRed {
    design_size = point 0 40
    child text "#text" { }
}
)";

// One answer of the provider for one key.
struct Page {
  std::u16string caption;  // replaces the caption when not empty
  std::vector<MenuEntry> entries;
};

// Records the arguments of every call in order, so tests can check which keys were asked, with
// which incoming caption and which context.
class TestProvider : public MenuProvider {
 public:
  // Logs the key, the caption as passed in and the context before looking the key up, so keys
  // without a page are recorded too. For such keys both caption and entries are left as given.
  void get_entries(uint32_t context, const std::u16string& key, std::u16string& caption,
                   std::vector<MenuEntry>& entries) override {
    asked.push_back(key);
    captions_given.push_back(caption);
    contexts.push_back(context);
    auto page = pages.find(key);
    if (page == pages.end()) return;
    // An empty page caption keeps the caller's caption, such as "Main menu" from the language
    // file. The "Exit" page replaces it with "Really?".
    if (!page->second.caption.empty()) caption = page->second.caption;
    entries = page->second.entries;
  }

  std::map<std::u16string, Page> pages;
  std::vector<std::u16string> asked;
  std::vector<std::u16string> captions_given;
  std::vector<uint32_t> contexts;
};

// Builds an entry with only key and enabled set; tests set separator, checked, text or row
// afterwards.
MenuEntry entry(std::u16string key, bool enabled = true) {
  MenuEntry e;
  e.key = std::move(key);
  e.enabled = enabled;
  return e;
}

class MenuPanelTest : public ::testing::Test {
 protected:
  // Builds a real application on a fake display, compiles the skin source to a file in the
  // temporary directory, writes a language file mapping Main, About and Sound, and loads both into
  // skin_.
  MenuPanelTest() {
    auto owned = std::make_unique<FakeDisplay>();
    // The panel is later expected to fill 240 by 320, the size of this screen.
    owned->screen = DisplayInfo{240, 320, 0, 0, 240, 320, 0, 96};
    app_ = std::make_unique<Application>(u"Vantoro", std::move(owned));
    app_->use_window_mode(false);
    app_->use_direct_mode(0);

    // A compile failure is only reported here; the following load_skin call then fails as well.
    const SkinCompileResult compiled = compile_skin_source(menu_skin, "menu.skinsrc");
    EXPECT_TRUE(compiled.ok()) << compiled.error;
    write_bytes(dir_ / "menu.skin", std::string(compiled.bytes.begin(), compiled.bytes.end()));
    write_bytes(dir_ / "test.lng", "Main=Main menu\nAbout=About us\nSound=Sound on\n");
    skin_.reload_language(from_utf8((dir_ / "test.lng").string()));
    EXPECT_TRUE(skin_.load_skin(from_utf8((dir_ / "menu.skin").string()), app_->client_info()));

    MenuEntry about = entry(u"About");
    about.separator = true;
    MenuEntry sound = entry(u"Sound");
    sound.checked = true;
    MenuEntry named = entry(u"Named");
    named.text = u"Shown as is";
    MenuEntry red = entry(u"Exit");
    red.row = u"MenuElementRed";
    // Main has five entries, one per row feature: About with a separator, Sound checked, Off
    // disabled, Named with its own text, and Exit on the red row record.
    provider_.pages[u"Main"] = {u"", {about, sound, entry(u"Off", false), named, red}};
    // Same keys as Main, so opening Sound refreshes the rows in place; only the check mark
    // differs.
    MenuEntry silent = entry(u"Sound");  // the check mark moves away
    provider_.pages[u"Sound"] = {u"", {about, silent, entry(u"Off", false), named, red}};
    // Different keys from Main, so opening Exit resets the rows instead of refreshing them.
    provider_.pages[u"Exit"] = {u"Really?", {entry(u"Yes"), entry(u"No")}};
  }

  // Resetting in the body destroys the menu before any member, including target_, which is
  // declared after menu_.
  ~MenuPanelTest() override { menu_.reset(); }

  // Context 7 is what the provider later sees as context. "MenuElement" is the default row record.
  // A new call replaces and destroys the previous menu.
  MenuPanel& make_menu(std::u16string record = u"Menu") {
    menu_ = std::make_unique<MenuPanel>(Application::instance(), 7, skin_, provider_, std::move(record), u"MenuElement");
    return *menu_;
  }

  // One life-cycle step, then a render. The menu's rows are only made when it is drawn, so tests
  // call this before reading rows.
  void frame(double dt = 0.04) {
    app_->life_cycle(dt);
    app_->render(target_);
  }

  // Taps the middle of the row of index on screen.
  void tap_row(int32_t index) {
    // Finds the row's top by adding the list's position, its scroll offset and the truncated
    // animated heights of the materialised rows before it. For example, with offset 0 and rows 30
    // high, row 3 starts 90 below the list and is tapped 15 further down. The row must be
    // materialised.
    VList& list = menu_->vlist();
    VListRow* row = list.row(index);
    ASSERT_NE(row, nullptr);
    int32_t y = list.position().y + static_cast<int32_t>(list.offset());
    for (const auto& r : list.rows()) {
      if (r.get() == row) break;
      y += static_cast<int32_t>(r->animated_height());
    }
    PointerEvent e;
    e.x = 100;
    e.y = y + static_cast<int32_t>(row->animated_height()) / 2;
    // Press and release at the same point 50 ms apart, so the list takes it as a tap and not a
    // drag.
    e.pressed = 1;
    app_->on_pointer_button(e);
    e.pressed = 0;
    e.time = 50;
    app_->on_pointer_button(e);
  }

  std::u16string row_text(int32_t index) const {
    return menu_->vlist().row(index)->child_as<Text>(u"#text").text();
  }

  // True only when the menu is among the application's forms and flagged as an overlay; false when
  // it is not there at all.
  bool on_stack() const {
    for (const auto& form : app_->forms()) {
      if (form.form == menu_.get()) return form.overlay;
    }
    return false;
  }

  // Members are built in declaration order and destroyed in reverse, so the registry and temporary
  // directory outlive the application and skin.
  ScopedRegistry registry_;
  TempDir dir_;
  std::unique_ptr<Application> app_;
  Properties skin_;
  TestProvider provider_;
  std::unique_ptr<MenuPanel> menu_;
  RenderSurface target_{Point(240, 320)};
};

// The first open asks only for "Main". The provider receives the translated caption and context 7,
// and the panel shows at once.
TEST_F(MenuPanelTest, OpensAPageAsAnOverlayWithItsRows) {
  MenuPanel& menu = make_menu();
  menu.open(u"Main", u"", true);
  EXPECT_TRUE(on_stack());
  EXPECT_EQ(provider_.asked, std::vector<std::u16string>{u"Main"});
  EXPECT_EQ(provider_.captions_given, std::vector<std::u16string>{u"Main menu"});
  EXPECT_EQ(provider_.contexts, std::vector<uint32_t>{7});
  ASSERT_NE(menu.caption(), nullptr);
  EXPECT_EQ(menu.caption()->text(), u"Main menu");
  EXPECT_TRUE(menu.panel().visible());
  // Rows exist only after the first frame draws them.
  frame();
  VList& list = menu.vlist();
  EXPECT_EQ(list.count(), 5);
  ASSERT_EQ(list.rows().size(), 5u);

  // Texts: translated key, or the entry's own text unchanged.
  EXPECT_EQ(row_text(0), u"About us");
  EXPECT_EQ(row_text(3), u"Shown as is");
  // Separator and check mark follow the entry.
  EXPECT_TRUE(list.row(0)->child(u"separator").visible());
  EXPECT_FALSE(list.row(0)->child(u"checked").visible());
  EXPECT_FALSE(list.row(1)->child(u"separator").visible());
  EXPECT_TRUE(list.row(1)->child(u"checked").visible());
  // Rows come from the entry's record, "Disabled" appended when disabled.
  EXPECT_NE(list.row(2)->find_child(u"greyed"), nullptr);
  // Exit's row comes from "MenuElementRed", whose design height is 40 rather than 30.
  EXPECT_EQ(list.row(4)->size().y, 40);
}

TEST_F(MenuPanelTest, SamePageRefreshesInPlaceOtherPagesReset) {
  MenuPanel& menu = make_menu();
  menu.open(u"Main", u"", true);
  frame();
  VList& list = menu.vlist();
  // Kept to show by identity that a same-key answer reuses the rows.
  VListRow* first_row = list.row(0);
  // Sound's caption becomes its translation "Sound on", and the same row objects remain.
  tap_row(1);  // "Sound" answers the same keys with the check mark gone
  EXPECT_EQ(provider_.asked.back(), u"Sound");
  EXPECT_EQ(list.row(0), first_row);  // not reset
  EXPECT_FALSE(list.row(1)->child(u"checked").visible());
  EXPECT_EQ(menu.caption()->text(), u"Sound on");
  EXPECT_TRUE(menu.panel().visible());
  EXPECT_TRUE(on_stack());

  // Exit answers keys other than Main's, so the row objects are dropped, the count becomes 2 and
  // the caption becomes the page's own.
  tap_row(4);  // "Exit": a page of other keys
  EXPECT_EQ(provider_.asked.back(), u"Exit");
  EXPECT_EQ(menu.caption()->text(), u"Really?");
  EXPECT_EQ(list.count(), 2);
  EXPECT_TRUE(list.rows().empty());  // reset; made again when drawn
  EXPECT_TRUE(menu.panel().visible());
  frame();
  EXPECT_EQ(row_text(0), u"Yes");
  EXPECT_EQ(menu.size(), Point(240, 320));
}

// Off is disabled: tapping it asks nothing and leaves the menu open.
TEST_F(MenuPanelTest, DisabledRowIgnoresTaps) {
  MenuPanel& menu = make_menu();
  menu.open(u"Main", u"", true);
  frame();
  tap_row(2);
  EXPECT_EQ(provider_.asked, std::vector<std::u16string>{u"Main"});
  EXPECT_TRUE(on_stack());
}

TEST_F(MenuPanelTest, EmptyAnswerClosesTheMenu) {
  MenuPanel& menu = make_menu();
  // The provider returns no entries for an unknown key, so the menu never joins the forms.
  menu.open(u"Nothing", u"", true);  // empty for the initial key: never shown
  EXPECT_FALSE(on_stack());
  EXPECT_TRUE(app_->forms().empty());

  menu.open(u"Main", u"", true);
  frame();
  // Named has no page. The provider gets the entry's own text as caption, and the empty answer
  // closes the menu and empties its list.
  tap_row(3);  // "Named" is an action: no entries
  EXPECT_EQ(provider_.asked.back(), u"Named");
  EXPECT_EQ(provider_.captions_given.back(), u"Shown as is");  // its text captions the page
  EXPECT_FALSE(on_stack());
  EXPECT_EQ(menu.vlist().count(), 0);
}

// The first two throw at construction. An entry naming a missing row record throws only when a
// frame builds its row.
TEST_F(MenuPanelTest, MissingPartsOfTheSkinThrow) {
  EXPECT_THROW(make_menu(u"NoPanel"), skin::NodeNotFound);
  EXPECT_THROW(make_menu(u"NoSuchRecord"), skin::NodeNotFound);
  MenuPanel& menu = make_menu();
  provider_.pages[u"Bad"] = {u"", {entry(u"X")}};
  provider_.pages[u"Bad"].entries[0].row = u"Missing";
  menu.open(u"Bad", u"", true);
  EXPECT_THROW(frame(), skin::NodeNotFoundInSkin);
}

// Reloading the skin builds a new panel node, and the new vlist still uses the menu as its source.
TEST_F(MenuPanelTest, SkinReloadRebuildsTheMenu) {
  MenuPanel& menu = make_menu();
  Node* old_panel = &menu.panel();
  skin_.send_reload_skin();
  EXPECT_NE(&menu.panel(), old_panel);
  EXPECT_EQ(menu.vlist().source(), &menu);
  menu.open(u"Main", u"", true);
  frame();
  EXPECT_EQ(menu.vlist().rows().size(), 5u);
}

}  // namespace
