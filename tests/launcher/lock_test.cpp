// The lock of the main screen: its panels, the keys, the unlock knob and
// the watch that locks once the device has gone unattended.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <thread>

#include "base/utf.h"
#include "device/power_messager.h"
#include "launcher/about_screen.h"
#include "launcher/close_waiter.h"
#include "launcher/display_power_watch.h"
#include "platform/registry.h"
#include "screen_fixture.h"

namespace {

using LockTest = ScreenFixture;

// The knob's track runs from x 10 to 230 at y 270..310; the knob is 60 wide.
constexpr int32_t kTrackLeft = 10;
// The middle of the track's height, 270..310, so every press and move here lands on the knob.
constexpr int32_t kKnobY = 290;
// The knob's farthest offset: the 220-pixel track (x 10 to 230) less the knob's 60 pixels, 160 in
// all, which is where dragging is capped and where unlocking happens.
constexpr int32_t kTrackEnd = 220 - 60;
// The first favourite (a running program stands among them).
constexpr int32_t kRunningIconY = 24 + 40 + 16 + 30;

// Finds the child named btnLock and takes it as the slide-to-unlock knob.
UnlockButton& knob(MainScreen& screen) { return screen.child_as<UnlockButton>(u"btnLock"); }

TEST_F(LockTest, StartsLockedWithTheKeysTakenAndUnlocksOnce) {
  // start(false) leaves the screen locked, while start() with its default, as used further down,
  // leaves it unlocked.
  MainScreen& screen = start(false);
  EXPECT_TRUE(screen.locked());
  EXPECT_TRUE(screen.child(u"locked").visible());
  // The lock panel shows but is disabled, so taps on its counts do nothing.
  EXPECT_FALSE(screen.child(u"locked").enabled()) << "the lock panel's buttons show counts only";
  EXPECT_FALSE(screen.child(u"unlocked").visible());
  EXPECT_FALSE(screen.child(u"top_buttons").enabled());
  // While locked, the keyboard is grabbed so that keys cannot reach anything behind the lock.
  EXPECT_TRUE(display_->keyboard_grabbed);

  // lock(false) unlocks: the unlocked panel shows, the top buttons take input again and the
  // keyboard is released.
  screen.lock(false);
  EXPECT_FALSE(screen.locked());
  EXPECT_TRUE(screen.child(u"unlocked").visible());
  EXPECT_FALSE(screen.child(u"locked").visible());
  EXPECT_FALSE(screen.child(u"locking").visible());
  EXPECT_TRUE(screen.child(u"top_buttons").enabled());
  EXPECT_FALSE(display_->keyboard_grabbed);
  // Counts grab and release calls so far, to prove that a second unlock makes no further call.
  const size_t grabs = display_->keyboard_grab_calls.size();
  screen.lock(false);
  EXPECT_EQ(display_->keyboard_grab_calls.size(), grabs) << "unlocking an unlocked screen changes nothing";

  // Locking again first shows the "locking" panel, takes the keyboard again and resets the list,
  // whose first shown row reads -1.
  screen.lock(true);
  EXPECT_TRUE(screen.child(u"locking").visible());
  EXPECT_TRUE(display_->keyboard_grabbed);
  EXPECT_EQ(screen.list().first(), -1) << "the list starts again at its top";
}

TEST_F(LockTest, KnobLetGoBeforeTheEndSlidesBackAndDoesNotUnlock) {
  MainScreen& screen = start(false);
  UnlockButton& button = knob(screen);
  // x 40 is 30 pixels into the knob resting at x 10, its middle.
  press(kTrackLeft + 30, kKnobY);
  // 160 * 9 / 10 = 144, short of the 160 needed to unlock.
  const int32_t ninety_percent = kTrackEnd * 9 / 10;
  // Moves the pointer 144 pixels right of where it was pressed, to x 184; the knob's offset
  // follows the pointer's travel.
  move(kTrackLeft + 30 + ninety_percent, kKnobY);
  frame();
  EXPECT_EQ(button.offset(), ninety_percent);
  // The knob is drawn at the track's left plus its offset: 10 + 144 = 154.
  EXPECT_EQ(button.position().x, kTrackLeft + ninety_percent) << "the knob follows the pointer";
  release(kTrackLeft + 30 + ninety_percent, kKnobY);
  // One 0.1 s frame after release: at 500 px/s the knob falls back 50 pixels, from 144 to 94.
  frame(0.1);
  EXPECT_DOUBLE_EQ(button.offset(), ninety_percent - 50) << "500 pixels per second";
  EXPECT_EQ(button.quiet_time(), kChangesEveryFrame) << "sliding back";
  // Five more 0.1 s frames would take it 250 pixels back; it stops at 0 after two (94, 44, 0) and
  // stays there.
  frames(5, 0.1);
  EXPECT_EQ(button.offset(), 0);
  EXPECT_EQ(button.quiet_time(), kNoChangeDue) << "at the start it rests";
  EXPECT_EQ(button.position().x, kTrackLeft);
  EXPECT_TRUE(screen.locked());
}

TEST_F(LockTest, KnobDraggedPastTheEndUnlocksOnce) {
  MainScreen& screen = start(false);
  UnlockButton& button = knob(screen);
  press(kTrackLeft + 30, kKnobY);
  // The pointer moves 370 pixels past the press, but the offset stops at 160; reaching the end
  // unlocks during the move, before any release.
  move(kTrackLeft + 400, kKnobY);
  EXPECT_EQ(button.offset(), kTrackEnd) << "capped at the end";
  EXPECT_FALSE(screen.locked());
  EXPECT_FALSE(button.pressed()) << "the press ended without a click";
  // Moving further and releasing after the unlock neither locks again nor changes anything.
  move(kTrackLeft + 500, kKnobY);
  release(kTrackLeft + 500, kKnobY);
  frame();
  EXPECT_FALSE(screen.locked());
}

TEST_F(LockTest, TappingTheKnobDoesNotUnlock) {
  MainScreen& screen = start(false);
  // A press and release with no movement leaves the knob at 0, short of the end.
  tap(kTrackLeft + 30, kKnobY);
  EXPECT_TRUE(screen.locked());
}

TEST_F(LockTest, UnattendedDeviceLocksTheUnlockedScreenWithinASecond) {
  MainScreen& screen = start();
  // One second passes with no unattended flag set: the watch leaves the screen unlocked.
  advance(1000);
  EXPECT_FALSE(screen.locked());
  // Front requests so far, so that the lock can be shown to ask for the launcher's window to come
  // forward.
  const int fronts = display_->front_requests;
  // unattended_seen is a shared atomic flag; setting it here acts as the power worker does when
  // the device goes unattended.
  unattended_seen = 1;
  advance(1000);
  EXPECT_TRUE(screen.locked());
  EXPECT_EQ(unattended_seen.load(), 0) << "locking clears the flag";
  EXPECT_GT(display_->front_requests, fronts);
  unattended_seen = 1;
  // While locked the watch does not read the flag, so after two seconds it is still 1.
  advance(2000);
  EXPECT_EQ(unattended_seen.load(), 1) << "no watch while locked";
  // Clears the flag so that it cannot lock the screen in a later test.
  unattended_seen = 0;
}

// A tap that started a program leaves the launcher idle; the lock must still
// come within a second and be drawn.
TEST_F(LockTest, IdleLauncherStillLocksAndDrawsTheLock) {
  // The host goes idle waiting for input, as after a tap that started a program.
  MainScreen& screen = start();
  app_->idle_until_input();
  unattended_seen = 1;
  advance(1000);
  EXPECT_TRUE(screen.locked());
  // The lock wakes the host so that the lock screen is drawn rather than waited on.
  EXPECT_FALSE(app_->host().idle());
}

// Whatever stood over the list, the lock leaves only the lock screen to
// take input: a menu's "Close" or "Exit" must not work behind it.
TEST_F(LockTest, LockingClosesEveryFormAboveTheScreen) {
  // Each case names itself for the trace, opens some form over the screen, then locks in one of
  // two ways.
  struct Case {
    const char* what;
    std::function<void(MainScreen&)> open;
    std::function<void(MainScreen&)> lock;
  };
  // Locks as the unattended watch does: flag set, then a second of time.
  const auto by_watch = [this](MainScreen&) {
    unattended_seen = 1;
    advance(1000);
  };
  // A later start with the autorun argument locks the running screen.
  const auto by_autorun = [](MainScreen& screen) { screen.on_command_line(u"autorun"); };
  const Case cases[] = {
      {"item menu", [](MainScreen& s) { s.open_menu(u"AppMenu"); }, by_watch},
      {"exit confirmation",
       [](MainScreen& s) {
         s.open_menu(u"MainMenu");
         s.menu().open(u"Exit", u"", false);
       },
       by_watch},
      {"close waiter",
       [this](MainScreen& s) {
         // x 31 is the first icon's middle; the press is held so that it becomes a hold and opens
         // the item menu.
         press(31, kRunningIconY);  // held until its item menu opens, then "AppClose"
         // Six frames of 0.1 s make 0.6 s, past the half second a hold needs.
         frames(6, 0.1);
         release(31, kRunningIconY);
         // Choosing AppClose on the running program opens the close waiter, which stays because
         // the window ignores the request.
         s.menu().open(u"AppClose", u"", false);
       },
       by_watch},
      {"about screen", [](MainScreen& s) { s.about().show_screen(); }, by_autorun},
      {"main menu, lock from a later autorun start", [](MainScreen& s) { s.open_menu(u"MainMenu"); }, by_autorun},
  };
  // A program whose window ignores the close request.
  const auto program = catalogue_.program("slow");
  // The program runs as long as window 9 stands registered under its path.
  add_program("slow.desktop", "Slow", program.string());
  catalogue_.windows().add(9, path16(program));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Drops the screen of the last case so that each case starts from a fresh one.
    screen_.reset();
    MainScreen& screen = start();
    c.open(screen);
    // A few frames let the opened form come up before it is checked.
    frames(3);
    // Makes sure a form really covers the screen, otherwise the case would prove nothing.
    ASSERT_NE(top(), &screen);
    c.lock(screen);
    EXPECT_TRUE(screen.locked());
    // After locking, the main screen is the only form left.
    EXPECT_EQ(app_->forms().size(), 1u);
    EXPECT_EQ(top(), &screen);
    // Further frames bring back none of the closed forms.
    frames(3);
    EXPECT_EQ(top(), &screen);
    unattended_seen = 0;
  }
}

// display_dark_after gives true for darkening, false for lighting and nullopt for a record that
// changes nothing.
TEST(DisplayPower, UnattendedDarkensAResumeOrTheOnStateLights) {
  struct Case {
    PowerRecord record;
    std::optional<bool> dark;
  };
  // The unattended bit darkens even with the on bit set (the last case); a resume lights even with
  // no state, and a plain user-idle status change leaves the display as it is.
  const Case cases[] = {
      {{power::transition, power::state_unattended, u"unattended"}, true},
      {{power::resume, power::state_on, u"on"}, false},
      {{power::transition, power::state_on, u"on"}, false},
      {{power::resume, 0, u""}, false},
      {{power::status_change, power::state_user_idle, u""}, std::nullopt},
      {{power::transition, power::state_unattended | power::state_on, u""}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(display_dark_after(c.record), c.dark) << to_utf8(c.record.state_name);
}

TEST_F(LockTest, DarkDisplayStillLocksAndShowsCurrentValuesWhenItLights) {
  MainScreen& screen = start();
  WindowHost& host = app_->host();
  // Runs on_record on a thread of its own, as power records arrive off the main thread; the join
  // waits so that the record and watch outlive the call.
  auto notify = [](DisplayPowerWatch& watch, PowerRecord record) {
    std::thread worker([&] { watch.on_record(record); });
    worker.join();
  };
  const auto operator_text = [&] { return dynamic_cast<Button&>(screen.child(u"operator")).caption(); };
  DisplayPowerWatch watch(host);
  unattended_seen = 1;  // as the power worker sets it
  notify(watch, {power::transition, power::state_unattended, u"unattended"});
  // Running the host for zero time lets it act on what the worker's record asked for.
  advance(0);
  EXPECT_TRUE(host.display_dark());
  // A new operator name written while the display is dark.
  write_string(u"HKEY_LOCAL_MACHINE\\System\\State\\Phone", u"Current Operator Name", u"Darknet");
  advance(1000);
  EXPECT_TRUE(screen.locked()) << "the lock watch runs in the dark";
  // Ten seconds span two of the 5 s refreshes, yet the caption keeps the old name because nothing
  // is shown.
  advance(10000);
  EXPECT_NE(operator_text(), u"Darknet") << "no refresh while nothing shows";

  // Lighting the display rereads at once, without waiting for the next 5 s refresh.
  notify(watch, {power::resume, power::state_on, u"on"});
  advance(0);
  EXPECT_FALSE(host.display_dark());
  EXPECT_EQ(operator_text(), u"Darknet") << "read afresh as the display lights";
  write_string(u"HKEY_LOCAL_MACHINE\\System\\State\\Phone", u"Current Operator Name", u"Laternet");
  advance(5000);
  EXPECT_EQ(operator_text(), u"Laternet") << "and every 5 s again";
}

}  // namespace
