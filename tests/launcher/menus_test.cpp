// The menus of the main screen: the item menu of a held icon and its
// commands, the main menu with its settings, the profiles and the language.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "device/sound_profile.h"
#include "launcher/about_screen.h"
#include "launcher/close_waiter.h"
#include "launcher/run_at_startup.h"
#include "launcher/uninstall_waiter.h"
#include "base/file.h"
#include "catalogue/program_roles.h"
#include "platform/registry.h"
#include "base/utf.h"
#include "support/packagekit_mock.h"
#include "widgets/text/text.h"
#include "screen_fixture.h"
#include "support/file_size_limit.h"

namespace {

class MenusTest : public ScreenFixture {
 protected:
  // The translated caption of Cancel, which is what a tap looks for on screen.
  std::u16string cancel() const { return skin_.translate(u"Cancel"); }
  // Asks the screen for the page reached by choosing key; as in the tests below, this also carries
  // out the command the key names. The caption goes in translated and may come back replaced.
  std::vector<std::u16string> page(const std::u16string& key, std::u16string* caption_out = nullptr) {
    std::u16string caption = skin_.translate(key);
    std::vector<MenuEntry> entries;
    screen_->get_entries(0, key, caption, entries);
    if (caption_out) *caption_out = caption;
    std::vector<std::u16string> keys;
    for (const MenuEntry& entry : entries) keys.push_back(entry.key);
    return keys;
  }
  // Text of tasks.ini, where favourites are kept, or empty when it cannot be read.
  std::u16string tasks_ini() { return read_text(path16(app_folder() / "tasks.ini")).value_or(u""); }
};

using Keys = std::vector<std::u16string>;

TEST_F(MenusTest, ItemMenuOffersWhatFitsTheItem) {
  const auto running = catalogue_.program("running");
  add_program("plain.desktop", "Plain", "true");
  add_program("running.desktop", "Running", running.string());
  add_program("vantoro.desktop", "Vantoro", "false");
  // Window 7 runs the Running program and window 8 runs false, the command of the launcher's own
  // entry, so both count as running.
  catalogue_.windows().add(7, path16(running));
  catalogue_.windows().add(8, u"/usr/bin/false");
  // The test plugin supplies the settings applet named Alpha.
  catalogue_.add_plugin("test_applets.cpl", "test_applets.cpl");
  MainScreen& screen = start();
  // Favourites: the running program (running non-favourites join them).
  hold(u"Running");
  EXPECT_EQ(screen.selected_item().name, u"Running");
  // A running program gets AppSwitch and AppClose instead of AppRun.
  EXPECT_EQ(menu_keys(), (Keys{u"AppSwitch", u"AppFavoritesAdd", u"AppClose", u"AppHide", u"Cancel"}));
  // The Cancel entry is drawn with the cancel row style.
  EXPECT_EQ(screen.menu().entries().back().row, u"MenuElementCancel");
  tap(cancel());
  ASSERT_EQ(top(), &screen);
  // Applications: Plain, Vantoro (the launcher stays there although it runs).
  hold(u"Plain");
  // A program that is not running gets AppRun and no AppClose.
  EXPECT_EQ(menu_keys(), (Keys{u"AppRun", u"AppFavoritesAdd", u"AppHide", u"Cancel"}));
  tap(cancel());
  hold(u"Vantoro");
  EXPECT_EQ(screen.selected_item().name, u"Vantoro");
  // The launcher's own entry, though running, has neither AppRun nor AppSwitch, yet can still be
  // closed.
  EXPECT_EQ(menu_keys(), (Keys{u"AppFavoritesAdd", u"AppClose", u"AppHide", u"Cancel"}));
  tap(cancel());
  // Settings: an applet is a favourite by its applet id.
  hold(u"Alpha");
  EXPECT_TRUE(screen.selected_item().is_applet());
  EXPECT_EQ(menu_keys(), (Keys{u"AppRun", u"AppFavoritesAdd", u"AppHide", u"Cancel"}));
}

TEST_F(MenusTest, FavouritesAreAddedAndRemovedByTheirKeys) {
  add_program("plain.desktop", "Plain", "true");
  catalogue_.add_plugin("test_applets.cpl", "test_applets.cpl");
  MainScreen& screen = start();
  hold(u"Alpha");
  // An applet's arguments hold its applet id, and that id, not a path, is written to tasks.ini.
  const std::u16string applet = screen.selected_item().arguments;
  tap(skin_.translate(u"AppFavoritesAdd"));
  EXPECT_EQ(top(), &screen);
  EXPECT_NE(tasks_ini().find(applet), std::u16string::npos);
  // One favourite makes one favourites row, and the list grows to match the sections.
  EXPECT_EQ(screen.sections()[ListSection::favorites], 1);
  EXPECT_EQ(screen.list().count(), screen.sections().row_count());
  hold(u"Plain");
  const std::u16string program = screen.selected_item().path;
  // Adds the selected program through page, which runs the command without any tapping.
  page(u"AppFavoritesAdd");
  EXPECT_NE(tasks_ini().find(program), std::u16string::npos);
  EXPECT_EQ(screen.tasks().favorites_list().size(), 2u);
  // Removing the program leaves the applet's favourite in the file.
  page(u"AppFavoritesRemove");
  EXPECT_EQ(tasks_ini().find(program), std::u16string::npos);
  EXPECT_NE(tasks_ini().find(applet), std::u16string::npos);
  EXPECT_EQ(screen.tasks().favorites_list().size(), 1u);
}

// On a full disk the favourite is not kept, and the page says so.
TEST_F(MenusTest, AFavouriteThatCannotBeSavedIsSaidOnScreen) {
  add_program("plain.desktop", "Plain", "true");
  MainScreen& screen = start();
  hold(u"Plain");
  ASSERT_EQ(menu_keys(), (Keys{u"AppRun", u"AppFavoritesAdd", u"AppHide", u"Cancel"}));
  {
    // A zero file size limit makes the write of tasks.ini fail; the limit ends with the block,
    // before anything else is read.
    FileSizeLimit full_disk(0);
    tap(skin_.translate(u"AppFavoritesAdd"));
  }
  ASSERT_EQ(top(), &screen.menu());
  // The failure page takes the item menu's place, captioned with the program's name.
  EXPECT_EQ(menu_keys(), (Keys{u"FavoritesNotSaved", u"OK"}));
  EXPECT_EQ(screen.menu().caption()->text(), u"Plain");
  // The favourite is kept neither in memory nor on disk.
  EXPECT_TRUE(screen.tasks().favorites_list().empty());
  EXPECT_EQ(tasks_ini(), u"");
  tap(skin_.translate(u"OK"));
  EXPECT_EQ(top(), &screen);
}

TEST_F(MenusTest, UninstallAsksFirst) {
  add_program("plain.desktop", "Plain", "true");
  start();
  hold(u"Plain");
  std::u16string caption;
  // The first row, not a choice, says what goes.
  EXPECT_EQ(page(u"AppUninstall", &caption), (Keys{u"AppUninstallWhat", u"AppReallyUninstall", u"Cancel"}));
  // The question page is captioned with the program's name.
  EXPECT_EQ(caption, u"Plain");
  // page builds the question without opening it, so the open item menu keeps its four entries.
  EXPECT_EQ(screen_->menu().entries().size(), 4u) << "the item menu itself is unchanged";
}

TEST_F(MenusTest, MainMenuPages) {
  start();
  std::u16string caption;
  EXPECT_EQ(page(u"MainMenu", &caption), (Keys{u"About", u"Help", u"Settings", u"Exit", u"Cancel"}));
  EXPECT_EQ(caption, u"Menu");
  EXPECT_EQ(page(u"Exit", &caption), (Keys{u"ReallyExit", u"Cancel"}));
  EXPECT_EQ(caption, u"Exit Vantoro?");
  // With only one language file, Settings offers no Language entry.
  EXPECT_EQ(page(u"Settings"), (Keys{u"RunAtStartup", u"RebuildList", u"Cancel"})) << "one language file";
  // A second language file makes the Language entry appear.
  std::filesystem::copy_file(std::filesystem::path(VANTORO_TEST_DIR) / "fixtures/lang/russian.lng",
                             app_folder() / "russian.lng");
  EXPECT_EQ(page(u"Settings"), (Keys{u"Language", u"RunAtStartup", u"RebuildList", u"Cancel"}));
  // Each language's key is Language# followed by the language file's name without its extension.
  EXPECT_EQ(page(u"Language"), (Keys{u"Language#english", u"Language#russian", u"Cancel"}));
  EXPECT_EQ(page(u"ProfilesMenu"), (Keys{u"ProfileRing", u"ProfileVibrate", u"ProfileSilent", u"Cancel"}));
  // Cancel and unknown keys lead to no page.
  EXPECT_TRUE(page(u"Cancel").empty());
  EXPECT_TRUE(page(u"NoSuchCommand").empty());
}

TEST_F(MenusTest, ExitAsksAgainAndOnlyReallyExitQuits) {
  start();
  screen_->open_menu(u"MainMenu");
  frame();
  tap(skin_.translate(u"Exit"));
  EXPECT_EQ(menu_keys(), (Keys{u"ReallyExit", u"Cancel"}));
  tap(cancel());
  EXPECT_EQ(top(), screen_.get());
  // Drains the display's event queue to check that no quit was posted after Cancel.
  platform::Event event;
  bool quit = false;
  while (display_->poll(event)) quit = quit || event.type == platform::EventType::quit;
  EXPECT_FALSE(quit);
  // Opens the Exit question straight away, without going through the main menu.
  screen_->open_menu(u"Exit");
  frame();
  tap(skin_.translate(u"ReallyExit"));
  while (display_->poll(event)) quit = quit || event.type == platform::EventType::quit;
  // Only ReallyExit posts the quit event.
  EXPECT_TRUE(quit);
}

TEST_F(MenusTest, ProfileChoiceShowsAtOnce) {
  MainScreen& screen = start();
  // Choosing a profile sets the screen's profile, the checkbox and the device's sound profile all
  // at once.
  page(u"ProfileVibrate");
  EXPECT_EQ(screen.profile(), profile_vibrate);
  EXPECT_EQ(dynamic_cast<CheckBox&>(screen.child(u"btnProfiles")).state(), 1u);
  EXPECT_EQ(get_sound_profile(), profile_vibrate);
  page(u"ProfileSilent");
  // Silent shows as checkbox state 2, vibrate as 1.
  EXPECT_EQ(dynamic_cast<CheckBox&>(screen.child(u"btnProfiles")).state(), 2u);
}

TEST_F(MenusTest, RunAtStartupWritesAndDeletesTheAutostartEntry) {
  start();
  // The autostart entry lives under the home folder's .config/autostart.
  const std::filesystem::path entry = catalogue_.xdg().home() / ".config/autostart/vantoro.desktop";
  EXPECT_EQ(to_utf8(startup_entry_path()), entry.string());
  ASSERT_FALSE(std::filesystem::exists(entry));
  // Choosing RunAtStartup writes the entry and returns the same Settings page.
  EXPECT_EQ(page(u"RunAtStartup"), (Keys{u"RunAtStartup", u"RebuildList", u"Cancel"})) << "the page stays";
  ASSERT_TRUE(std::filesystem::exists(entry));
  // The Exec line ends with the quoted program path followed by the fullscreen and autorun
  // arguments.
  EXPECT_NE(read_bytes(entry).find("\" --fullscreen autorun\n"), std::string::npos);
  std::vector<MenuEntry> entries;
  std::u16string caption;
  screen_->get_entries(0, u"Settings", caption, entries);
  // With one language, the first Settings entry is RunAtStartup, now checked because the entry
  // exists.
  EXPECT_TRUE(entries[0].checked);
  // Choosing it again deletes the entry.
  page(u"RunAtStartup");
  EXPECT_FALSE(std::filesystem::exists(entry));
}

// The path is written in double quotes; $, " and ` each get two backslashes before them, a
// backslash becomes four and % becomes %%.
TEST(RunAtStartup, EntryQuotesTheProgramPath) {
  struct Case {
    std::string program;
    std::string exec;
  };
  const Case cases[] = {
      {"/opt/vantoro/bin/vantoro", R"(Exec="/opt/vantoro/bin/vantoro" --fullscreen autorun)"},
      {"/home/a b/vantoro", R"(Exec="/home/a b/vantoro" --fullscreen autorun)"},
      {"/x/$HOME\"`/v", R"(Exec="/x/\\$HOME\\"\\`/v" --fullscreen autorun)"},
      {"/x/50%/v", R"(Exec="/x/50%%/v" --fullscreen autorun)"},
      {"/x/a\\b", R"(Exec="/x/a\\\\b" --fullscreen autorun)"},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> text = startup_entry_text(c.program);
    ASSERT_TRUE(text) << c.program;
    EXPECT_NE(text->find("\n" + c.exec + "\n"), std::string::npos) << *text;
    // The text must begin with the desktop entry header and its type line.
    EXPECT_EQ(text->rfind("[Desktop Entry]\nType=Application\n", 0), 0u);
  }
  // A newline in the path gives no entry text at all.
  EXPECT_FALSE(startup_entry_text("/x/new\nline"));
}

TEST_F(MenusTest, LanguageSwitchReloadsEveryScreenOneFrameLater) {
  std::filesystem::copy_file(std::filesystem::path(VANTORO_TEST_DIR) / "fixtures/lang/russian.lng",
                             app_folder() / "russian.lng");
  MainScreen& screen = start();
  screen.open_menu(u"Language");
  frame();
  // Choosing Russian switches the translations at once.
  page(u"Language#russian");
  EXPECT_EQ(skin_.translate(u"MainMenu"), u"Меню");
  // A reload form stands on top for one frame while every screen is rebuilt.
  ASSERT_NE(top(), &screen) << "the reload form stands for one frame";
  frame();
  EXPECT_EQ(top(), &screen.menu()) << "the menu is still closing over it" ;
  std::u16string value;
  // The chosen language is saved in the registry under Language.
  EXPECT_TRUE(read_string(u"HKEY_CURRENT_USER\\Software\\ORBA\\Vantoro", u"Language", value));
  EXPECT_EQ(value, u"russian");
  // The rebuilt screen shows the Russian text for having no network operator.
  EXPECT_EQ(dynamic_cast<Button&>(screen.child(u"operator")).caption(), u"Нет сети");
}

TEST_F(MenusTest, AboutScreenOpensAndGoesBack) {
  MainScreen& screen = start();
  page(u"About");
  EXPECT_EQ(top(), &screen.about());
  frames(3);
  tap(u"back");
  frames(3);
  EXPECT_EQ(top(), &screen);
}

class CloseWaiterTest : public MenusTest {
 protected:
  // A program with window 9 that does not close when asked; its menu's
  // "AppClose" chosen.
  MainScreen& close_running_program() {
    // The program's window 9 stands registered and ignores the request to close.
    const auto program = catalogue_.program("slow");
    add_program("slow.desktop", "Slow", program.string());
    catalogue_.windows().add(9, path16(program));
    MainScreen& screen = start();
    hold(u"Slow");
    EXPECT_TRUE(screen.selected_item().running());
    // AppClose asks window 9 to close and puts the close waiter on top.
    page(u"AppClose");
    return screen;
  }
};

TEST_F(CloseWaiterTest, WaitsForTheWindowThenRefills) {
  MainScreen& screen = close_running_program();
  EXPECT_TRUE(catalogue_.windows().closed.count(9));
  ASSERT_EQ(top(), &screen.close_waiter());
  frames(3);
  EXPECT_EQ(screen.close_waiter().dots().lit(), 0) << "one step at binding, then one per frame: 0,1,2,0";
  // Terminating ends the program; once it is no longer running, it leaves the favourites.
  tap(u"btnTerminate");
  frame();
  EXPECT_NE(top(), &screen.close_waiter());
  EXPECT_TRUE(screen.tasks().favorites_list().empty()) << "no longer running: back among the applications";
}

TEST_F(CloseWaiterTest, CancelLeavesTheProgramRunning) {
  MainScreen& screen = close_running_program();
  frame();
  // Cancel closes the waiter but leaves the program running, so it stays among the favourites.
  tap(u"btnCancel");
  EXPECT_NE(top(), &screen.close_waiter());
  EXPECT_EQ(screen.tasks().favorites_list().size(), 1u);
}

// "Save changes?": the program's question must not wait hidden behind the waiter.
TEST_F(CloseWaiterTest, ProgramThatAsksBackIsBroughtToTheFront) {
  MainScreen& screen = close_running_program();
  frame();
  ASSERT_EQ(top(), &screen.close_waiter());
  // Window 10 belongs to another program, so it does not end the wait.
  catalogue_.windows().add(10, u"/usr/bin/other", u"Another program");
  frame();
  EXPECT_EQ(top(), &screen.close_waiter()) << "another program's window is no answer";
  // Window 11 has the slow program's path; a new window of that program ends the wait and is
  // brought forward.
  catalogue_.windows().add(11, path16(catalogue_.xdg().root() / "bin/slow"), u"Save changes?");
  frame();
  EXPECT_NE(top(), &screen.close_waiter());
  EXPECT_EQ(catalogue_.windows().activated, std::set<platform::WindowId>{11});
}

TEST_F(MenusTest, UninstallWaiterRunsTheServiceAndRefills) {
  // The configuration service command is cat, which the test treats as reporting success while
  // removing nothing.
  write_string(kProgramsKey, u"ConfigService", u"cat");
  const auto program = catalogue_.program("removable");
  add_program("removable.desktop", "Removable", program.string());
  // Listing the program's executable under an AppInstall entry gives it AppUninstall and gives
  // that entry's name as the uninstall name.
  write_string(u"HKEY_LOCAL_MACHINE\\Security\\AppInstall\\Example App\\ExecutableFiles", path16(program), u"");
  MainScreen& screen = start();
  hold(u"Removable");
  EXPECT_EQ(menu_keys(), (Keys{u"AppRun", u"AppFavoritesAdd", u"AppUninstall", u"AppHide", u"Cancel"}));
  page(u"AppReallyUninstall");
  ASSERT_EQ(top(), &screen.uninstall_waiter());
  EXPECT_EQ(screen.uninstall_waiter().uninstall_name(), u"Example App");
  // Up to 50 frames for the service to finish and the waiter to close.
  for (int i = 0; i < 50 && top() == &screen.uninstall_waiter(); ++i) frame();
  EXPECT_NE(top(), &screen.uninstall_waiter());
  EXPECT_EQ(screen.tasks().applications_list().size(), 1u) << "the service removed nothing: the program stays";
  // Afterwards the item menu's keys are shown again, not a failure page.
  EXPECT_EQ(menu_keys(), (Keys{u"AppRun", u"AppFavoritesAdd", u"AppUninstall", u"AppHide", u"Cancel"}))
      << "the service said it succeeded: no failure page";
}

// An uninstall that fails or is refused is said on screen with the program's
// name, through each uninstaller: the configuration service, flatpak,
// PackageKit (whose polkit says no) and the configured uninstaller program.
TEST_F(MenusTest, FailedUninstallIsSaidOnScreen) {
  // A mock PackageKit whose polkit refuses the removal.
  PackageKitMock packagekit;
  ASSERT_TRUE(packagekit.ready());
  XdgFixture& xdg = catalogue_.xdg();
  const auto bin = xdg.root() / "bin";
  std::filesystem::create_directories(bin);
  // flatpak on the PATH is false, so a flatpak uninstall fails.
  std::filesystem::create_symlink("/usr/bin/false", bin / "flatpak");
  xdg.set_env("PATH", bin.c_str());
  // Links the uninstaller program into the catalogue's system folder so that it can be found.
  std::filesystem::create_symlink(std::filesystem::path(VANTORO_APP_DIR) / "system/vantoro-uninstall",
                                  catalogue_.system_folder() / "vantoro-uninstall");
  xdg.set_env("VANTORO_REGISTRY", catalogue_.registry().path().c_str());  // the uninstaller program reads it too
  const auto program = catalogue_.program("removable");
  const auto registered = catalogue_.program("registered");
  // The X-Flatpak key marks Flat as a flatpak application.
  xdg.add_application(xdg.applications(0), "flat.desktop", "Flat", program.string(), "X-Flatpak=org.example.Flat\n");
  xdg.add_application(xdg.applications(0), "guarded.desktop", "Guarded", program.string());
  xdg.add_application(xdg.applications(0), "registered.desktop", "Registered", registered.string());
  // A dpkg file list naming guarded.desktop makes Guarded belong to a package, which goes through
  // PackageKit.
  write_bytes(xdg.root() / "dpkg/info/guarded.list", "/.\n" + (xdg.applications(0) / "guarded.desktop").string() + "\n");
  // Registered is tied to the AppInstall entry, which the configuration service and the
  // uninstaller program act on.
  write_string(u"HKEY_LOCAL_MACHINE\\Security\\AppInstall\\Example App\\ExecutableFiles", path16(registered), u"");
  const struct {
    const char16_t* program;
    const char16_t* service;    // the configuration service
    const char16_t* uninstall;  // the configured uninstaller program
    const char16_t* key;
  } cases[] = {
      {u"Registered", u"false", u"", u"UninstallFailed"},
      {u"Flat", u"", u"", u"UninstallFailed"},
      {u"Guarded", u"", u"", u"UninstallRefused"},
      {u"Registered", u"", u"/usr/bin/false", u"StartFailed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(to_utf8(c.program) + " " + to_utf8(c.key));
    // Each case writes both the service and the uninstaller program, replacing the last case's
    // values.
    write_string(kProgramsKey, u"ConfigService", c.service);
    write_string(kProgramsKey, u"Uninstall", c.uninstall);
    screen_.reset();
    MainScreen& screen = start();
    hold(c.program);
    page(u"AppReallyUninstall");
    const Keys said = {c.key, u"OK"};
    // Polls up to 300 rounds until the expected page shows: each one draws a frame, sleeps 10 ms
    // of real time while the uninstallers run and advances 50 ms.
    for (int i = 0; i < 300 && menu_keys() != said; ++i) {
      frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));  // the programs run meanwhile
      advance(50);
    }
    EXPECT_EQ(top(), &screen.menu());
    EXPECT_EQ(menu_keys(), said);
    // The failure page is captioned with the program's name.
    EXPECT_EQ(screen.menu().caption()->text(), c.program);
  }
}

}  // namespace
