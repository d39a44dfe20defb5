// The main screen with the phone-state bridge and mocks of the phone's
// services on private buses: what a service says shows at once. The virtual
// clock stands still unless a test moves it, so nothing here is the work of
// the 5-second refresh.
#include <gtest/gtest.h>

#include "device/phone_state_bridge.h"
#include "device/power_messager.h"
#include "device/sound_profile.h"
#include "device/state_monitors.h"
#include "widgets/text/text.h"
#include "launcher_process.h"
#include "platform/registry.h"
#include "platform/power_queue.h"
#include "screen_fixture.h"
#include "support/phone_bus.h"

namespace {

using platform::modem::call_incoming;
using platform::modem::call_ringing_in;
using platform::modem::call_terminated;
using platform::modem::sms_received;

// Quick button 0 of the list's first row: list from y 24, the button at 4, 4.
constexpr int32_t kMessagesX = 30;
constexpr int32_t kMessagesY = 24 + 20;

class PhoneStateScreenTest : public ScreenFixture {
 protected:
  void start_bridge() {
    bridge_ = std::make_unique<PhoneStateBridge>();
    ASSERT_TRUE(bridge_->start());
  }
  // Runs what other threads posted (and draws) until `done`, the clock still.
  bool shown(const std::function<bool()>& done) {
    return eventually([&] {
      platform::Event event;
      while (display_->poll(event)) app_->host().dispatch(event);
      frame();
      return done();
    });
  }
  std::u16string text_of(Node& element) { return dynamic_cast<Text&>(element).text(); }
  // The count a quick button of the list's first row shows, "" when hidden.
  std::u16string quick_count_shown(int32_t button) {
    Node& indicator = screen_->list().row(0)->child(u"button" + std::u16string(1, char16_t(u'0' + button))).child(u"indicator");
    return indicator.visible() ? text_of(indicator.child(u"text")) : u"";
  }

  // Declared after the screen's fixture: the bridge stops before the screen goes.
  PhoneBus bus_;
  std::unique_ptr<PhoneStateBridge> bridge_;
};

TEST_F(PhoneStateScreenTest, TopBarShowsTheOperatorAndSignalAsTheyChange) {
  bus_.start_modem("Vantel", 40);
  MainScreen& screen = start();
  start_bridge();
  auto& operator_button = dynamic_cast<Button&>(screen.child(u"operator"));
  auto& signal = dynamic_cast<Progress&>(screen.child(u"signal_strength"));
  EXPECT_TRUE(shown([&] { return operator_button.caption() == u"Vantel" && signal.value() == 40 * 0.01; }));
  bus_.set_modem("Modem3gpp", "OperatorName", "'Othernet'");
  bus_.set_modem("", "SignalQuality", "(uint32 90, true)");
  EXPECT_TRUE(shown([&] { return operator_button.caption() == u"Othernet" && signal.value() == 90 * 0.01; }));
  bus_.set_modem("Modem3gpp", "RegistrationState", "uint32 3");
  EXPECT_TRUE(shown([&] { return operator_button.caption() == skin_.translate(u"NoService"); }));
}

TEST_F(PhoneStateScreenTest, QuickButtonsCountMessagesAndMissedCallsAndTheMessagesTapClearsItsCount) {
  bus_.start_modem("Vantel", 40);
  start();
  start_bridge();
  bus_.add_message(sms_received);
  bus_.set_call_state(bus_.add_call(call_incoming, call_ringing_in), call_terminated);
  EXPECT_TRUE(shown([&] { return quick_count_shown(0) == u"1" && quick_count_shown(3) == u"1"; }));
  tap(kMessagesX, kMessagesY);
  EXPECT_EQ(unread_sms_count(), 0);
  EXPECT_EQ(quick_count_shown(0), u"") << "the count goes with the tap";
  EXPECT_EQ(quick_count_shown(3), u"1");
  bus_.add_message(sms_received);
  EXPECT_TRUE(shown([&] { return quick_count_shown(0) == u"1"; })) << "only the new message is unread";
}

TEST_F(PhoneStateScreenTest, LockOfTheSessionLocksTheScreenThroughTheLockWatch) {
  ScopedEnv session("XDG_SESSION_ID", "c1");
  unattended_seen = 0;
  PowerMessager power;  // the launcher's own queue, recorded in the test's private folder
  ASSERT_TRUE(power.start());
  bus_.start_login("c1");
  MainScreen& screen = start();
  start_bridge();
  ASSERT_TRUE(eventually([&] { return bus_.session_looked_up(); }));
  bus_.session_request("c1", "Lock");
  EXPECT_TRUE(eventually([&] {
    advance(100);
    return screen.locked();
  }));
  EXPECT_GT(display_->front_requests, 0);
}

TEST_F(PhoneStateScreenTest, ProfileButtonFollowsTheFeedbackServiceAndTheMenuSetsIt) {
  bus_.start_feedback("quiet");
  MainScreen& screen = start();
  start_bridge();
  auto& profiles = dynamic_cast<CheckBox&>(screen.child(u"btnProfiles"));
  EXPECT_TRUE(shown([&] { return profiles.state() == uint32_t(profile_vibrate); }));
  std::u16string caption;
  std::vector<MenuEntry> entries;
  screen.get_entries(0, u"ProfileSilent", caption, entries);
  EXPECT_TRUE(eventually([&] { return bus_.feedback_profile() == "silent"; }));
  bus_.set_feedback_profile("full");
  EXPECT_TRUE(shown([&] { return profiles.state() == uint32_t(profile_ring); }));
}

TEST_F(PhoneStateScreenTest, AProgramsCountIsABadgeOnItsIcon) {
  add_program("org.example.Chat.desktop", "Chat", "true");
  MainScreen& screen = start();
  start_bridge();
  auto& row = dynamic_cast<IconRow&>(*screen.list().row(3));
  Node& badge = row.icon(0)->child(u"badge");
  EXPECT_FALSE(badge.visible());
  bus_.start_program("org.example.Chat");
  bus_.send_launcher_entry("org.example.Chat", "application://org.example.Chat.desktop",
                           "{'count': <int64 2>, 'count-visible': <true>}");
  EXPECT_TRUE(shown([&] { return badge.visible() && text_of(badge.child(u"text")) == u"2"; }));
  bus_.stop("org.example.Chat");
  EXPECT_TRUE(shown([&] { return !badge.visible(); })) << "the program ended";
}

// The program itself: its bridge writes what the modem says, and the
// session's lock locks it through the power queue and the lock watch.
class PhoneStateProgramTest : public ProgramFixture {
 protected:
  PhoneBus bus_;
};

TEST_F(PhoneStateProgramTest, TheLauncherFollowsTheModemAndLocksOnTheSessionsLock) {
  make_app();
  write_dword(u"HKEY_CURRENT_USER\\Software\\ORBA", u"Log", 1);
  xdg_.set_env("XDG_SESSION_ID", "c1");
  bus_.start_modem("Vantel", 40);
  bus_.start_login("c1");
  LauncherProcess launcher = launch({"--size", "240x320"});
  EXPECT_TRUE(eventually([] { return operator_name(u"") == u"Vantel"; })) << launcher.output();
  ASSERT_TRUE(eventually([&] { return log_text().find(u"lock(false)") != std::u16string::npos; }));
  ASSERT_TRUE(eventually([&] { return bus_.session_looked_up(); }));
  bus_.session_request("c1", "Lock");
  EXPECT_TRUE(eventually([&] { return log_text().find(u"lock(true)") != std::u16string::npos; }));
  EXPECT_EQ(launcher.stop(), 0);
}

}  // namespace
