// The launcher program used with keys only, as on a device without touch:
// the focus walks with the arrows and Enter starts the focused program,
// Back and a tap outside close a menu, typing finds a program, and holding
// "*" unlocks.
#include <gtest/gtest.h>

#include "launcher_process.h"

namespace {

namespace fs = std::filesystem;

using ProgramKeysTest = ProgramFixture;

// The first icon row when there are no favourites: icon 1 spans x 62..116
// from 2 px below the row's top.
constexpr int32_t kSecondIconLeft = 62;
// Pixels are read on this row, the icon's top edge, where a focus frame shows: the checks below
// expect 0xFFFF there on the focused icon and 0x001F on an unfocused one.
constexpr int32_t kIconTop = kFirstRowWithoutFavourites + 2;

TEST_F(ProgramKeysTest, ArrowsWalkTheFocusAndEnterStartsTheFocusedProgram) {
  make_app();
  const fs::path marker = work_.path() / "started";
  add_program("alpha.desktop", "Alpha", "true");
  add_program("toucher.desktop", "Toucher", "touch " + marker.string());
  // Two Downs and a Right must leave the focus on the second icon of the first row, Toucher; Enter
  // then starts that icon's program, so the marker file proves which program ran.
  const std::string script = "wait 12\nscreenshot " + file("before.png") +
                             "\nkey Down\nkey Down\nkey Right\nwait 2\nscreenshot " + file("focus.png") +
                             "\nkey Enter\nwait 5\n";
  EXPECT_EQ(run_script(script), 0) << last_output_;
  EXPECT_EQ(pixel_at(file("before.png"), kSecondIconLeft, kIconTop), 0x001F) << "no focus before a key";
  EXPECT_EQ(pixel_at(file("focus.png"), kSecondIconLeft, kIconTop), 0xFFFF) << "the focus frame on Toucher";
  EXPECT_EQ(pixel_at(file("focus.png"), kIconX - 27, kIconTop), 0x001F) << "Alpha is not focused";
  // The program runs apart from the launcher, so its marker may appear only after the script has
  // ended.
  EXPECT_TRUE(eventually([&] { return fs::exists(marker); }));
}

TEST_F(ProgramKeysTest, BackAndATapOutsideCloseTheMenu) {
  make_app();
  // A pixel of colour kMenuRow at x 200 on this row means the menu is open; the three screenshots
  // read the same spot.
  const int32_t entry = menu_entry_y(0);
  // The menu is closed once by Backspace and then opened again, so that the tap at 120, 60, away
  // from its entries, is what closes it the second time.
  const std::string script = "wait 12\nkey SOFT_LEFT\nwait 5\nscreenshot " + file("open.png") +
                             "\nkey Backspace\nwait 5\nscreenshot " + file("back.png") +
                             "\nkey SOFT_LEFT\nwait 5\ntap 120 60\nwait 5\nscreenshot " + file("outside.png") + "\n";
  EXPECT_EQ(run_script(script), 0) << last_output_;
  EXPECT_EQ(pixel_at(file("open.png"), 200, entry), kMenuRow);
  EXPECT_NE(pixel_at(file("back.png"), 200, entry), kMenuRow);
  EXPECT_NE(pixel_at(file("outside.png"), 200, entry), kMenuRow);
}

TEST_F(ProgramKeysTest, TypingCalFindsTheCalculatorFirstAndEnterStartsIt) {
  make_app();
  auto marker = [&](const std::string& name) { return work_.path() / name; };
  add_program("scale.desktop", "Scale", "touch " + marker("scale").string());
  add_program("org.example.Calculator.desktop", "Calculator", "touch " + marker("calculator").string());
  // Three candidates for "cal": Calculator starts with it, Scale holds it inside its name, and
  // Notes has it only as a keyword; only Calculator may start.
  xdg_.add_application(xdg_.user_applications(), "notes.desktop", "Notes", "touch " + marker("notes").string(),
                       "Keywords=calc;\n");
  const std::string script = "wait 12\ntext cal\nwait 3\nscreenshot " + file("search.png") + "\nkey Enter\nwait 5\n";
  EXPECT_EQ(run_script(script), 0) << last_output_;
  // The search row is drawn above the list, which begins at y 24, and has colour 0x4200 here.
  EXPECT_EQ(pixel_at(file("search.png"), 2, 24 + 15), 0x4200) << "the search row above the list";
  EXPECT_TRUE(eventually([&] { return fs::exists(marker("calculator")); }));
  EXPECT_FALSE(fs::exists(marker("notes")));
  EXPECT_FALSE(fs::exists(marker("scale")));
}

TEST_F(ProgramKeysTest, HoldingTheStarKeyForASecondUnlocks) {
  make_app();
  // Ten waits are 0.4 s, so one wait is 40 ms and the long hold of 30 waits is 1.2 s, more than
  // the second needed.
  const std::string script = "wait 12\nkeydown *\nwait 10\nkeyup *\nwait 20\nscreenshot " + file("short.png") +
                             "\nkeydown *\nwait 30\nkeyup *\nwait 20\nscreenshot " + file("long.png") + "\n";
  // The autorun argument starts the launcher locked, so the lock panel is up before the star key
  // is held.
  EXPECT_EQ(run_script(script, {"autorun"}), 0) << last_output_;
  EXPECT_EQ(pixel_at(file("short.png"), 120, 200), kLockPanel) << "0.4 s is not enough";
  EXPECT_NE(pixel_at(file("long.png"), 120, 200), kLockPanel);
}

}  // namespace
