// The item menu beyond run, favourites, close and uninstall: a program's own
// desktop actions below Run, hiding a program from the list and showing it
// again from the settings, and moving a favourite left and right.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/file.h"
#include "base/utf.h"
#include "catalogue/hidden_programs.h"
#include "support/eventually.h"
#include "screen_fixture.h"

namespace {

namespace fs = std::filesystem;

using Keys = std::vector<std::u16string>;

// Programs started from the menus touch marker files under the temporary root, which shows which
// Exec line ran.
class ItemMenuExtrasTest : public ScreenFixture {
 protected:
  fs::path marker(const std::string& name) { return catalogue_.xdg().root() / name; }
  std::vector<std::u16string> names(const std::vector<CatalogueItem>& items) const {
    std::vector<std::u16string> out;
    for (const CatalogueItem& item : items) out.push_back(item.name);
    return out;
  }
  // Returns each entry's text, or its key when the text is empty, so untranslated pages compare as
  // key lists.
  std::vector<std::u16string> page(const std::u16string& key) {
    std::u16string caption;
    std::vector<MenuEntry> entries;
    screen_->get_entries(0, key, caption, entries);
    std::vector<std::u16string> keys;
    for (const MenuEntry& entry : entries) keys.push_back(entry.text.empty() ? entry.key : entry.text);
    return keys;
  }
};

TEST_F(ItemMenuExtrasTest, DesktopActionsComeBelowRunAndRunTheirOwnExec) {
  // The desktop file lists two actions, each in its own section with its own Exec and marker. The
  // menu is expected to show them as AppAction#<id>, right below AppRun and in the order of
  // Actions.
  catalogue_.xdg().add_application(
      catalogue_.xdg().user_applications(), "browser.desktop", "Browser", "touch " + marker("browser").string(),
      "Actions=window;private;\n\n[Desktop Action window]\nName=New Window\nExec=touch " + marker("window").string() +
          "\n\n[Desktop Action private]\nName=New Private Window\nExec=touch " + marker("private").string() + "\n");
  MainScreen& screen = start();
  hold(u"Browser");
  EXPECT_EQ(menu_keys(), (Keys{u"AppRun", u"AppAction#window", u"AppAction#private", u"AppFavoritesAdd", u"AppHide",
                               u"Cancel"}));
  tap(u"New Private Window");
  EXPECT_EQ(top(), &screen);
  const fs::path started = marker("private");
  // The command runs in another process, so the marker is polled for. Neither the main Exec nor
  // the other action may have run.
  EXPECT_TRUE(eventually_within([&] { return fs::exists(started); }));
  EXPECT_FALSE(fs::exists(marker("browser")));
  EXPECT_FALSE(fs::exists(marker("window")));
}

TEST_F(ItemMenuExtrasTest, HiddenProgramsLeaveTheListUntilShownAgainFromTheSettings) {
  add_program("plain.desktop", "Plain", "true");
  add_program("other.desktop", "Other", "true");
  MainScreen& screen = start();
  // The HiddenPrograms entry is only present while something is hidden.
  EXPECT_EQ(page(u"Settings"), (Keys{u"RunAtStartup", u"RebuildList", u"Cancel"})) << "nothing hidden";
  hold(u"Plain");
  tap(skin_.translate(u"AppHide"));
  EXPECT_EQ(top(), &screen);
  EXPECT_EQ(names(screen.tasks().applications_list()), (Keys{u"Other"}));
  EXPECT_EQ(names(screen.tasks().hidden_list()), (Keys{u"Plain"}));
  const fs::path file = app_folder() / "hidden.ini";
  const std::u16string plain = path16(catalogue_.xdg().user_applications() / "plain.desktop");
  // Each hidden program is written as a numbered hidden_name key, a tab and the desktop file's
  // full path.
  EXPECT_EQ(read_text(path16(file)).value_or(u""), u"hidden_name0\t" + plain + u"\n");
  // Any file whose name starts with hidden.ini. must be gone after the write.
  for (const auto& entry : fs::directory_iterator(app_folder()))
    EXPECT_FALSE(entry.path().filename().string().starts_with("hidden.ini.")) << "no temporary file stays";
  // A new start reads it back.
  EXPECT_EQ(names(catalogue_.build()->hidden_list()), (Keys{u"Plain"}));

  // Settings, Hidden programs, Plain: back in the list, the page stays.
  EXPECT_EQ(page(u"Settings"), (Keys{u"RunAtStartup", u"HiddenPrograms", u"RebuildList", u"Cancel"}));
  screen.open_menu(u"HiddenPrograms");
  frame();
  // The show entry's key carries the hidden program's full path after the #.
  EXPECT_EQ(menu_keys(), (Keys{u"HiddenShow#" + plain, u"Cancel"}));
  tap(u"Plain");
  // Showing a program keeps the menu on top and refills it with a single disabled HiddenNone
  // entry.
  EXPECT_EQ(top(), &screen.menu());
  EXPECT_EQ(menu_keys(), (Keys{u"HiddenNone", u"Cancel"}));
  EXPECT_FALSE(screen.menu().entries().front().enabled);
  EXPECT_EQ(names(screen.tasks().applications_list()), (Keys{u"Other", u"Plain"}));
  // value_or(u"?") tells a missing file from an empty one: the file must stay but be empty.
  EXPECT_EQ(read_text(path16(file)).value_or(u"?"), u"");
}

TEST_F(ItemMenuExtrasTest, AFavouriteMovesLeftAndRightFromItsMenu) {
  for (const char* name : {"Alpha", "Beta", "Gamma"}) add_program(std::string(name) + ".desktop", name, "true");
  MainScreen& screen = start();
  for (const char16_t* name : {u"Alpha", u"Beta", u"Gamma"}) {
    hold(name);
    tap(skin_.translate(u"AppFavoritesAdd"));
  }
  ASSERT_EQ(names(screen.tasks().favorites_list()), (Keys{u"Alpha", u"Beta", u"Gamma"}));
  hold(u"Alpha");
  EXPECT_EQ(menu_keys(), (Keys{u"AppRun", u"AppFavoritesRemove", u"AppMoveRight", u"Cancel"}));
  tap(skin_.translate(u"Cancel"));
  hold(u"Beta");
  EXPECT_EQ(menu_keys(), (Keys{u"AppRun", u"AppFavoritesRemove", u"AppMoveLeft", u"AppMoveRight", u"Cancel"}));
  tap(skin_.translate(u"AppMoveRight"));
  // Moving Beta right swaps it with its right neighbour: Alpha Beta Gamma becomes Alpha Gamma
  // Beta.
  EXPECT_EQ(names(screen.tasks().favorites_list()), (Keys{u"Alpha", u"Gamma", u"Beta"}));
  hold(u"Beta");
  EXPECT_EQ(menu_keys(), (Keys{u"AppRun", u"AppFavoritesRemove", u"AppMoveLeft", u"Cancel"}));
  tap(skin_.translate(u"AppMoveLeft"));
  EXPECT_EQ(top(), &screen);
  EXPECT_EQ(names(screen.tasks().favorites_list()), (Keys{u"Alpha", u"Beta", u"Gamma"}));
  // The icons show the new order.
  hold(u"Gamma");
  // Gamma moves left past Beta, giving Alpha Gamma Beta, and the drawn icons must follow that
  // order.
  tap(skin_.translate(u"AppMoveLeft"));
  EXPECT_LT(where(u"Gamma").x, where(u"Beta").x);
}

TEST(HiddenFile, KeysEachOnceSkippingOtherLines) {
  // The favourite_name line and the empty value are skipped, a space works as the separator, and
  // the repeated /a.desktop is kept only once.
  const std::u16string text = u"\xFEFFhidden_name0\t/a.desktop\nfavorite_name0\t/b.desktop\nhidden_name1\t\n"
                              u"hidden_name2 cplmain.cpl,16\nhidden_name3\t/a.desktop\n";
  std::string bytes;
  // Encodes the text as UTF-16LE: each unit gives its low byte, then its high byte, so the mark
  // U+FEFF becomes 0xFF 0xFE.
  for (char16_t c : text) bytes += {char(c & 0xFF), char(c >> 8)};
  EXPECT_EQ(read_hidden(bytes), (Keys{u"/a.desktop", u"cplmain.cpl,16"}));
  // The hidden file takes the place of the file name in the same folder.
  EXPECT_EQ(hidden_file_beside(u"/app/tasks.ini"), u"/app/hidden.ini");
}

}  // namespace
