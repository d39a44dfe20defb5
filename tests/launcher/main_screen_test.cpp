// The main screen in-process: binding, the list and its rows, icons (tap,
// hold), the quick buttons, the top bar and the list buttons.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "widgets/text/text.h"
#include "platform/registry.h"
#include "screen_fixture.h"
#include "widgets/image/image.h"

namespace {

// Adds a wait for the pages that report failed starts, which appear from a timer rather than
// straight after the tap.
class MainScreenTest : public ScreenFixture {
 protected:
  // Quarter seconds pass until a page covers the screen: failed starts are
  // said from a timer.
  void wait_for_page(const MainScreen& screen) {
    // At most 300 rounds: each one sleeps 10 ms of real time, so started processes can end, and
    // advances 250 ms of screen time; the loop stops once anything else is on top.
    for (int i = 0; i < 300 && top() == &screen; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      advance(250);
    }
  }
};

// The first icon row of the applications when there are no favourites:
// list from y 24, quick buttons 40, two separators of 16, icon rows of 60.
constexpr int32_t kFirstAppRowY = 24 + 40 + 16 + 16;
// kFirstAppRowY is 24 + 40 + 16 + 16 = 96; 30 more gives 126, the middle of a 60-pixel icon row.
constexpr int32_t kIconY = kFirstAppRowY + 30;
// 4 pixels of margin, 58 per slot and 27 to the icon's middle: slot 0 is at x 31, slot 1 at 89 and
// slot 2 at 147.
int32_t icon_x(int32_t slot) { return 4 + slot * 58 + 27; }

// Polls for up to about two seconds, 200 times 10 ms, for a file that a started process writes.
bool wait_for_file(const std::filesystem::path& path) {
  for (int i = 0; i < 200; ++i) {
    if (std::filesystem::exists(path)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

TEST_F(MainScreenTest, ListHasOneRowPerIconsOfEachSectionAndTheFixedRows) {
  // Five programs at four per row fill one row and one icon of the next.
  for (int i = 0; i < 5; ++i) add_program("p" + std::to_string(i) + ".desktop", "P" + std::to_string(i), "true");
  MainScreen& screen = start();
  EXPECT_EQ(screen.per_row(), 4);
  EXPECT_EQ(screen.sections()[ListSection::applications], 2);
  // The applications take 2 rows; with the other terms the list counts 7 rows.
  EXPECT_EQ(screen.list().count(), 0 + 2 + 0 + 5);
  // A point of each icon's own colour, left of its picture.
  EXPECT_EQ(pixel(icon_x(0) - 20, kIconY), 0x001F) << "the first program's icon";
  // The fifth program wraps to the first slot of the second row, 60 pixels lower.
  EXPECT_EQ(pixel(icon_x(0) - 20, kIconY + 60), 0x001F) << "the fifth, on the second row";
  EXPECT_EQ(pixel(icon_x(1) - 20, kIconY + 60), 0x2104) << "the rest of the second row is hidden";
}

TEST_F(MainScreenTest, AnIconWithoutItsOwnPictureShowsTheRowsDefault) {
  add_program("a.desktop", "A", "true");
  MainScreen& screen = start();
  // Row 3 holds the only program's icon; the casts fail the test if that row or its image is of
  // another kind.
  auto& row = dynamic_cast<IconRow&>(*screen.list().row(3));
  auto& image = dynamic_cast<Image&>(*row.icon(0)->find_child(u"image"));
  ASSERT_FALSE(screen.tasks().applications_list()[0].icon.empty()) << "programs get a drawn icon";
  // The image got a picture of some size even though the program named none of its own.
  EXPECT_NE(image.picture().size(), Point());
}

TEST_F(MainScreenTest, AtRestNoFrameIsNeededBeforeTheClocksNextMinute) {
  add_program("a.desktop", "A", "true");
  start();
  int drawn = 0;
  // Frames until the screen stops asking for one each frame; the cap of 200 keeps an endless
  // animation from hanging the test.
  for (; app_->quiet_time() == kChangesEveryFrame && drawn < 200; ++drawn) frame();
  EXPECT_LT(drawn, 200) << "the screen comes to rest";
  // quiet_time is the seconds until the next change, at most 60, since the clock only needs
  // redrawing at the next minute.
  EXPECT_GT(app_->quiet_time(), 0);
  EXPECT_LE(app_->quiet_time(), 60) << "the clock shows minutes";
  advance(5000);
  // After the 5 s refresh, one short step of the life cycle, then a check that nothing needs
  // drawing.
  app_->life_cycle(0.04);
  EXPECT_FALSE(app_->needs_redraw(true)) << "a refresh that finds nothing new draws nothing";
  // Locked, the screen must also come to rest within a minute.
  screen_->lock(true);
  for (drawn = 0; app_->quiet_time() == kChangesEveryFrame && drawn < 200; ++drawn) frame();
  EXPECT_LE(app_->quiet_time(), 60) << "locked, the date and time show";
}

TEST_F(MainScreenTest, TappingAnIconRunsItsProgramAndFramesWaitForInput) {
  const auto marker = catalogue_.xdg().root() / "tapped";
  add_program("touch.desktop", "Toucher", "touch " + marker.string());
  start();
  tap(u"Toucher");
  // The marker appears only if touch really ran.
  EXPECT_TRUE(wait_for_file(marker));
  // Once the program is started, the host waits for input instead of drawing frames.
  EXPECT_TRUE(app_->host().idle());
  EXPECT_EQ(top(), screen_.get());
}

TEST_F(MainScreenTest, TappingARunningProgramBringsItsWindowInsteadOfASecondOne) {
  const auto marker = catalogue_.xdg().root() / "second";
  add_program("running.desktop", "Running", "touch " + marker.string());
  // Window 9 runs /usr/bin/touch, the program of the Running entry, so the entry counts as
  // running.
  catalogue_.windows().add(9, u"/usr/bin/touch");
  start();
  // 96 - 16 + 30 = 110: with a running program the favourites show one row above the applications.
  tap(icon_x(0), kFirstAppRowY - 16 + 30);  // running programs stand among the favourites
  // Only window 9 is brought forward.
  EXPECT_EQ(catalogue_.windows().activated, std::set<platform::WindowId>{9});
  // Waits 200 ms for a second start that must not happen.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(std::filesystem::exists(marker));
}

// What cannot be started is said on screen: a small page of the menu.
TEST_F(MainScreenTest, FailedStartsAreSaidOnScreen) {
  // Each case taps something whose start fails and names the page caption and message key it
  // expects.
  struct Case {
    const char* what;
    std::function<void()> tap_it;
    std::u16string caption;
    std::u16string key;
  };
  const Case cases[] = {
      {"a program that ends at once with a failure", [this] { tap(icon_x(0), kIconY); }, u"Broken", u"StartFailed"},
      {"a settings panel the catalogue does not have",
       [this] {
         // The clock's button opens a settings panel, which the test catalogue lacks.
         const std::optional<Point> clock = app_->element_centre(u"time2");
         ASSERT_TRUE(clock);
         tap(clock->x, clock->y);
       },
       u"Settings", u"NoSettingsPanel"},
      {"help that nothing can show", [this] { screen_->show_help(); }, u"Help", u"HelpFailed"},
      {"the phone's role program with nothing set up for calls", [this] { tap(205, 44); }, u"QuickCalls",
       u"NothingSetUp"},
  };
  // Links the phone role program into the catalogue's system folder so that the quick button
  // tapped at (205, 44) has one to run.
  std::filesystem::create_symlink(std::filesystem::path(VANTORO_APP_DIR) / "system/vantoro-phone",
                                  catalogue_.system_folder() / "vantoro-phone");
  // The program false exits at once with a failure.
  add_program("broken.desktop", "Broken", "false");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh screen for each case, so no page of the last case is left open.
    screen_.reset();
    MainScreen& screen = start();
    c.tap_it();
    wait_for_page(screen);
    ASSERT_EQ(top(), &screen.menu());
    // The page holds only the message and its OK.
    EXPECT_EQ(menu_keys(), (std::vector<std::u16string>{c.key, u"OK"}));
    EXPECT_EQ(screen.menu().caption()->text(), c.caption);
    EXPECT_FALSE(app_->host().idle()) << "the page is drawn";
    frames(5);
    // Taps OK, at the place where the page shows it.
    tap(120, 185);  // "OK" closes it
    EXPECT_EQ(top(), &screen);
  }
}

// Entries that cannot start at all: the tap says so on a page named after
// the program, and the screen goes on drawing.
TEST_F(MainScreenTest, AProgramThatCannotStartIsSaidOnScreen) {
  // Two exec lines that cannot be split into arguments and one pointing at a path that does not
  // exist.
  const struct {
    const char* name;
    const char* exec;
  } programs[] = {
      {"A unbalanced quote", "touch \"unbalanced"},
      {"B unbalanced single quote", "touch 'unbalanced"},
      {"C missing program", "/no/such/program"},
  };
  // Each desktop file takes the first letter of its program's name, and the test expects slot i to
  // show programs[i].
  for (const auto& p : programs) add_program(std::string(p.name, 1) + ".desktop", p.name, p.exec);
  MainScreen& screen = start();
  for (int32_t slot = 0; slot < 3; ++slot) {
    const char* name = programs[slot].name;
    tap(icon_x(slot), kIconY);
    wait_for_page(screen);
    ASSERT_EQ(top(), &screen.menu()) << name;
    EXPECT_EQ(menu_keys(), (std::vector<std::u16string>{u"StartFailed", u"OK"})) << name;
    ASSERT_TRUE(screen.menu().caption());
    EXPECT_EQ(screen.menu().caption()->text(), from_utf8(name));
    EXPECT_FALSE(app_->host().idle()) << name;
    // Row 1 of the page is the OK.
    screen.menu().item_clicked(screen.menu().vlist(), 1);  // OK
    EXPECT_EQ(top(), &screen) << name;
  }
}

// Presses the first icon of a single program, so that each test decides how long the press lasts.
class IconHoldTest : public MainScreenTest {
 protected:
  // The one program writes the marker when it runs; its icon is pressed.
  MainScreen& press_program_icon() {
    // The entry runs touch on the marker, so whether the program started can be seen on disk.
    add_program("touch.desktop", "Toucher", "touch " + marker.string());
    MainScreen& screen = start();
    press(icon_x(0), kIconY);
    return screen;
  }
  // Initialised from the base fixture's catalogue, which is built before this member.
  const std::filesystem::path marker = catalogue_.xdg().root() / "tapped";
};

TEST_F(IconHoldTest, HalfASecondOpensTheItemMenuInsteadOfRunningIt) {
  MainScreen& screen = press_program_icon();
  // Four frames of 0.1 s make 0.4 s.
  frames(4, 0.1);
  EXPECT_EQ(top(), &screen) << "0.4 s is not yet a hold";
  // hold_time sums the frame times since the press.
  EXPECT_NEAR(screen.hold_time(), 0.4, 1e-9);
  // Two more frames reach 0.6 s, past the half second, and the item menu opens.
  frames(2, 0.1);
  ASSERT_EQ(top(), &screen.menu());
  EXPECT_EQ(screen.selected_item().name, u"Toucher");
  // Releasing after the menu opened does not run the program as well.
  release(icon_x(0), kIconY);
  frame();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST_F(IconHoldTest, ReleasingBeforeHalfASecondRunsTheProgram) {
  MainScreen& screen = press_program_icon();
  frames(4, 0.1);
  // Released at 0.4 s, the press counts as a tap and runs the program.
  release(icon_x(0), kIconY);
  frame();
  EXPECT_EQ(top(), &screen);
  EXPECT_TRUE(wait_for_file(marker));
}

TEST_F(MainScreenTest, TheLaunchersOwnIconStartsNothing) {
  // The launcher's own entry carries a command that would leave a marker if anything ran it.
  add_program("vantoro.desktop", "Vantoro", "touch " + (catalogue_.xdg().root() / "tapped").string());
  start();
  tap(icon_x(0), kIconY);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(std::filesystem::exists(catalogue_.xdg().root() / "tapped"));
  // Since nothing started, the host has no reason to go idle.
  EXPECT_FALSE(app_->host().idle());
}

TEST_F(MainScreenTest, QuickButtonsShowTheCountsThatAreNotZero) {
  // SMS unread count and missed calls, read from the registry.
  write_dword(u"HKEY_CURRENT_USER\\System\\State\\Messages\\SMS\\Unread", u"Count", 3);
  write_dword(u"HKEY_CURRENT_USER\\System\\State\\Phone", u"Missed Call Count", 12);
  // The messenger is installed but keeps no unread count: the SMS count shows.
  const auto messenger = catalogue_.xdg().root() / "quip";
  // An empty executable and its install folder in the registry make the messenger count as
  // installed.
  write_bytes(messenger / "QuipTalk.exe", "");
  write_string(u"HKEY_LOCAL_MACHINE\\Software\\Apps\\ORBA Quip-Talk", u"InstallDir", path16(messenger));
  MainScreen& screen = start();
  Node& row = *screen.list().row(0);
  // Button 0 shows the SMS 3, buttons 1 and 2 have nothing to count and button 3 shows the 12
  // missed calls.
  const char16_t* shown[] = {u"3", nullptr, nullptr, u"12"};
  for (int i = 0; i < 4; ++i) {
    // The button's name is built from its index: button0 up to button3.
    Node& indicator = row.child(u"button" + std::u16string(1, char16_t(u'0' + i))).child(u"indicator");
    EXPECT_EQ(indicator.visible(), shown[i] != nullptr) << i;
    if (shown[i]) {
      EXPECT_EQ(dynamic_cast<Text&>(indicator.child(u"text")).text(), shown[i]);
    }
  }
  // Large counts end in "99+"; all bits set is a huge count, not -1.
  for (const auto& [unread, text] : {std::pair<uint32_t, const char16_t*>{7, u"7"}, {99, u"99"}, {100, u"99+"},
                                     {0xFFFFFFFF, u"99+"}}) {
    // Once the messenger keeps an unread count, button 0 shows that count in place of the SMS one.
    write_dword(u"HKEY_CURRENT_USER\\Software\\ORBA\\Quip-Talk", u"Unread", unread);
    // Reads every value again without waiting for the timer.
    screen.refresh();
    EXPECT_EQ(dynamic_cast<Text&>(row.child(u"button0").child(u"indicator").child(u"text")).text(), text) << unread;
  }
}

TEST_F(MainScreenTest, RefreshShowsOperatorGaugesAndProfile) {
  write_string(u"HKEY_LOCAL_MACHINE\\System\\State\\Phone", u"Current Operator Name", u"Testnet");
  write_dword(u"HKEY_LOCAL_MACHINE\\System\\State\\Phone", u"Signal Strength Raw", 57);
  MainScreen& screen = start();
  EXPECT_EQ(dynamic_cast<Button&>(screen.child(u"operator")).caption(), u"Testnet");
  // The raw signal strength of 57 reads as 0.57 on the gauge.
  EXPECT_DOUBLE_EQ(dynamic_cast<Progress&>(screen.child(u"signal_strength")).value(), 0.57);
  // No battery in the test machine's view reads as 2.55: a full gauge.
  EXPECT_LE(dynamic_cast<Progress&>(screen.child(u"battery")).value(), 1.0);
  // The profile checkbox's state is the profile's number.
  EXPECT_EQ(dynamic_cast<CheckBox&>(screen.child(u"btnProfiles")).state(), uint32_t(screen.profile()));
  EXPECT_FALSE(dynamic_cast<Button&>(screen.child(u"time2")).caption().empty());
  write_string(u"HKEY_LOCAL_MACHINE\\System\\State\\Phone", u"Current Operator Name", u"Othernet");
  // Five seconds bring the periodic refresh, which picks up the changed operator name.
  advance(5000);
  EXPECT_EQ(dynamic_cast<Button&>(screen.child(u"operator")).caption(), u"Othernet") << "the 5 s refresh";
}

TEST_F(MainScreenTest, ListButtonsMoveTheListBySections) {
  // Thirty programs make eight rows of four, enough to scroll.
  for (int i = 0; i < 30; ++i) add_program("p" + std::to_string(i) + ".desktop", "P" + std::to_string(i), "true");
  MainScreen& screen = start();
  // A blank band above the rows, which the list fills with the rows above
  // its top row: the jumps count from the first row below it.
  screen.list().set_scroll_borders(8, 0);
  // The separator row just above the applications section, where the first jump down lands.
  const int32_t applications_separator = screen.sections().start(ListSection::applications) - 1;
  tap(u"btnListDown");
  frame();
  // A first jump down puts the applications' separator first.
  EXPECT_EQ(screen.first_shown_row(), applications_separator);
  tap(u"btnListDown");  // towards the settings, as far as the list's end lets it go
  frame();
  // A second jump moves on towards the settings, but the list's end lets it go only so far.
  EXPECT_GT(screen.first_shown_row(), applications_separator);
  tap(u"btnListUp");
  frame();
  EXPECT_EQ(screen.first_shown_row(), applications_separator);
  tap(u"btnListUp");
  frame();
  // Two jumps up return to the very top.
  EXPECT_EQ(screen.first_shown_row(), 0);
}

TEST_F(MainScreenTest, RefillKeepsRowsAndChangesOnlyTheSectionEnds) {
  add_program("a.desktop", "A", "true");
  MainScreen& screen = start();
  // Keeps row 0, the quick buttons, to show that refilling reuses it.
  VListRow* buttons = screen.list().row(0);
  for (int i = 0; i < 4; ++i) add_program("b" + std::to_string(i) + ".desktop", "B" + std::to_string(i), "true");
  // Rescans the programs before refilling, so the new ones are in the task lists.
  screen.tasks().scan_programs();
  screen.refill_list();
  frame();
  // Five programs at four per row take 2 rows.
  EXPECT_EQ(screen.sections()[ListSection::applications], 2);
  EXPECT_EQ(screen.list().count(), screen.sections().row_count());
  EXPECT_EQ(screen.list().row(0), buttons) << "the list keeps its rows";
}

}  // namespace
