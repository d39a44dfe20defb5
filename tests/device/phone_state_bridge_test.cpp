// The phone-state bridge against mocks of the phone's services on private
// buses: what each service says reaches the registry values the screens read.
#include "device/phone_state_bridge.h"

#include <gtest/gtest.h>

#include <cmath>

#include "device/battery.h"
#include "device/power_messager.h"
#include "device/program_badges.h"
#include "device/sound_profile.h"
#include "device/state_keys.h"
#include "device/state_monitors.h"
#include "platform/registry.h"
#include "platform/battery.h"
#include "base/utf.h"
#include "power_test_support.h"
#include "support/log_capture.h"
#include "support/phone_bus.h"
#include "support/scoped_registry.h"

namespace {

using platform::modem::call_active;
using platform::modem::call_incoming;
using platform::modem::call_ringing_in;
using platform::modem::call_terminated;
using platform::modem::sms_received;

// Message state given to add_message for a message that is kept rather than just received; it must
// not count as unread.
constexpr uint32_t sms_stored = 1;
// Direction and state of a call the phone dialled, both passed to add_call; the two constants
// share the value 2 but fill different arguments.
constexpr int32_t call_outgoing = 2;
constexpr int32_t call_ringing_out = 2;
// The entry whose badge is read; ProgramBadges is asked by path, while the registry holds only the
// desktop id, as the listing in the badge test shows.
const std::u16string chat_entry = u"/usr/share/applications/org.example.Chat.desktop";

// Reads the operator text the screens show, passing (none) as the default.
std::u16string shown_operator() { return operator_name(u"(none)"); }

class PhoneStateBridgeTest : public ::testing::Test {
 protected:
  void start_bridge() {
    bridge_ = std::make_unique<PhoneStateBridge>();
    // An ASSERT inside a helper returns only from the helper, so a test that calls it carries on
    // even when the bridge did not start.
    ASSERT_TRUE(bridge_->start());
  }
  // Returns once the bridge has handled everything the modem said before.
  void settle() {
    // Each call uses a new name, so a wait can never be met by an earlier settle. The call leaves
    // that name as the operator, which the tests that settle do not check afterwards.
    const std::string name = "Sync" + std::to_string(++settles_);
    bus_.set_modem("Modem3gpp", "OperatorName", "'" + name + "'");
    ASSERT_TRUE(eventually([&] { return shown_operator() == from_utf8(name); }));
  }
  int32_t badge() {
    // A fresh ProgramBadges is read on every call, so no earlier reading is reused while
    // eventually polls.
    ProgramBadges badges;
    badges.read();
    return badges.count_for(chat_entry);
  }

  // Declared so that the bridge stops first and the registry goes last.
  ScopedRegistry registry_;
  // Declared after the registry and before the bridge, so the mock services go after the bridge
  // and before the registry.
  PhoneBus bus_;
  std::unique_ptr<PhoneStateBridge> bridge_;
  // Counter behind the names settle uses.
  int settles_ = 0;
};

TEST_F(PhoneStateBridgeTest, OperatorAndSignalFollowTheModemsNetwork) {
  bus_.start_modem("Vantel", 40);
  start_bridge();
  // Signal quality reaches signal_strength as a fraction: 40 becomes 0.4.
  EXPECT_TRUE(eventually([] { return shown_operator() == u"Vantel" && signal_strength() == 40 * 0.01; }));
  bus_.set_modem("", "SignalQuality", "(uint32 75, true)");
  EXPECT_TRUE(eventually([] { return signal_strength() == 75 * 0.01; }));
  bus_.set_modem("Modem3gpp", "OperatorName", "''");
  EXPECT_TRUE(eventually([] { return shown_operator() == u"00101"; })) << "the code stands in for a missing name";
  // Registration state 2 is one of the no-service states in the mapping test below, so the
  // operator is hidden.
  bus_.set_modem("Modem3gpp", "RegistrationState", "uint32 2");
  EXPECT_TRUE(eventually([] { return shown_operator() == u"(none)"; })) << "searching is no service";
  bus_.set_modem("Modem3gpp", "OperatorName", "'Roamnet'");
  // State 5 counts as service, so the name set just before shows.
  bus_.set_modem("Modem3gpp", "RegistrationState", "uint32 5");
  EXPECT_TRUE(eventually([] { return shown_operator() == u"Roamnet"; }));
}

TEST_F(PhoneStateBridgeTest, ReceivedMessagesCountUntilTheCountIsCleared) {
  bus_.start_modem("Vantel", 40);
  start_bridge();
  bus_.add_message(sms_received);
  EXPECT_TRUE(eventually([] { return unread_sms_count() == 1; }));
  // A stored message and a received one are sent together, and settle waits until both are
  // handled; only the received one counts.
  bus_.add_message(sms_stored);
  bus_.add_message(sms_received);
  settle();
  EXPECT_EQ(unread_sms_count(), 2) << "a stored message is no news";
  clear_unread_sms_count();
  bus_.add_message(sms_received);
  EXPECT_TRUE(eventually([] { return unread_sms_count() == 1; })) << "those there when cleared were read";
}

TEST_F(PhoneStateBridgeTest, IncomingCallsEndingUnansweredAreMissedCalls) {
  bus_.start_modem("Vantel", 40);
  start_bridge();
  // add_call returns the call's id, which is then used to change its state.
  const std::string rung = bus_.add_call(call_incoming, call_ringing_in);
  // An incoming call that rang and then ended without becoming active counts as missed.
  bus_.set_call_state(rung, call_terminated);
  EXPECT_TRUE(eventually([] { return missed_call_count() == 1; }));

  const std::string answered = bus_.add_call(call_incoming, call_ringing_in);
  bus_.set_call_state(answered, call_active);
  bus_.set_call_state(answered, call_terminated);
  const std::string dialled = bus_.add_call(call_outgoing, call_ringing_out);
  bus_.set_call_state(dialled, call_terminated);
  bus_.add_call(call_incoming, call_terminated);  // over before it was seen
  settle();
  EXPECT_EQ(missed_call_count(), 1) << "answered, dialled or never seen ringing is not missed";
  clear_missed_call_count();
  // The same ring-then-end pattern after a clear must give exactly one missed call.
  const std::string again = bus_.add_call(call_incoming, call_ringing_in);
  bus_.set_call_state(again, call_terminated);
  settle();
  EXPECT_EQ(missed_call_count(), 1) << "counted once, though the end is told twice";
}

TEST_F(PhoneStateBridgeTest, LockAndSleepOfOurSessionReachThePowerListener) {
  LogCapture log;
  // c7 is our session and c8 another; the bridge acts only on requests for c7.
  ScopedEnv session("XDG_SESSION_ID", "c7");
  // unattended_seen is a global that the power listener raises, so it is reset before anything can
  // report.
  unattended_seen = 0;
  PowerMessager power;  // the launcher's own queue, recorded in the test's private folder
  // The power records the bridge sends arrive through this messager's queue, which logs them and
  // raises unattended_seen.
  ASSERT_TRUE(power.start());
  bus_.start_login("c7");
  bus_.add_login_session("c8");
  start_bridge();
  // Wait until the bridge has asked the login service about our session, so the requests below
  // reach a bridge that knows it.
  ASSERT_TRUE(eventually([&] { return bus_.session_looked_up(); }));
  bus_.session_request("c8", "Lock");
  // An unlock of our own session is passed on as a resume with the screen on.
  bus_.session_request("c7", "Unlock");
  EXPECT_TRUE(eventually([&] { return log.text().find("PBT_RESUME POWER_STATE_ON") != std::string::npos; }));
  EXPECT_EQ(unattended_seen, 0) << "another session's lock is not ours";
  bus_.session_request("c7", "Lock");
  EXPECT_TRUE(eventually([] { return unattended_seen == 1; }));
  unattended_seen = 0;
  // Preparing for sleep counts as unattended, just like a lock.
  bus_.prepare_for_sleep(true);
  EXPECT_TRUE(eventually([] { return unattended_seen == 1; }));
  unattended_seen = 0;
  bridge_.reset();  // before the log's registry goes
}

TEST_F(PhoneStateBridgeTest, BatteryComesFromThePowerServiceElseFromTheKernel) {
  TempDir kernel;
  // A kernel battery at 33 percent to fall back on.
  write_bytes(kernel / "BAT0/type", "Battery\n");
  write_bytes(kernel / "BAT0/capacity", "33\n");
  platform::set_power_supply_folder(kernel.path().string());
  bus_.start_power(57.0);
  start_bridge();
  // While the power service runs, its 57 percent wins over the kernel's 33.
  EXPECT_TRUE(eventually([] { return battery_level() == 57 * 0.01; }));
  // A change carrying only State 4 makes the level 1.0, although the percentage is still 57.
  bus_.set_battery("{'State': <uint32 4>}");
  EXPECT_TRUE(eventually([] { return battery_level() == 1.0; })) << "fully charged";
  // Absence gives the unknown percent 255.
  bus_.set_battery("{'IsPresent': <false>}");
  EXPECT_TRUE(eventually([] { return battery_level() == 255 * 0.01; })) << "no battery";
  // Once the service leaves, the kernel's reading is used again.
  bus_.stop("power");
  EXPECT_TRUE(eventually([] { return battery_level() == 33 * 0.01; }));
  bus_.start_power(80.0);
  EXPECT_TRUE(eventually([] { return battery_level() == 80 * 0.01; }));
  bridge_.reset();
  EXPECT_EQ(battery_level(), 33 * 0.01) << "no value of the power service outlives the bridge";
  // Clears the global folder setting before kernel is deleted at the end of the test.
  platform::set_power_supply_folder("");
}

TEST_F(PhoneStateBridgeTest, SoundProfileAndFeedbackProfileFollowEachOther) {
  bus_.start_feedback("quiet");
  start_bridge();
  // The feedback profile quiet shows as profile_vibrate and full as profile_ring; profile_silent
  // is sent back as silent.
  EXPECT_TRUE(eventually([] { return get_sound_profile() == profile_vibrate; }));
  set_sound_profile(profile_silent);
  EXPECT_TRUE(eventually([this] { return bus_.feedback_profile() == "silent"; }));
  bus_.set_feedback_profile("full");
  EXPECT_TRUE(eventually([] { return get_sound_profile() == profile_ring; }));
  bus_.stop("feedback");
  set_sound_profile(profile_vibrate);
  EXPECT_EQ(get_sound_profile(), profile_vibrate) << "without the service the registry keeps the profile";
}

TEST_F(PhoneStateBridgeTest, ProgramCountsAreBadgesWhileTheProgramRuns) {
  // A badge left from an earlier run, for a program that is not running now.
  write_dword(state_keys::badges, u"org.example.Gone.desktop", 4);
  start_bridge();
  EXPECT_TRUE(enum_values(state_keys::badges).empty()) << "badges of an earlier run";
  bus_.start_program("org.example.Chat");
  const std::string chat = "application://org.example.Chat.desktop";
  bus_.send_launcher_entry("org.example.Chat", chat, "{'count': <int64 3>, 'count-visible': <true>}");
  EXPECT_TRUE(eventually([this] { return badge() == 3; }));
  // count-visible false hides the badge without a new count being sent, so it reads as 0.
  bus_.send_launcher_entry("org.example.Chat", chat, "{'count-visible': <false>}");
  EXPECT_TRUE(eventually([this] { return badge() == 0; }));
  // A parent path, another scheme, a subfolder and a missing .desktop suffix are all refused, so
  // none of their counts of 9 lands anywhere.
  for (const char* bad : {"application://../evil.desktop", "file:///tmp/x.desktop", "application://a/b.desktop",
                          "application://org.example.Chat"}) {
    bus_.send_launcher_entry("org.example.Chat", bad, "{'count': <int64 9>, 'count-visible': <true>}");
  }
  bus_.send_launcher_entry("org.example.Chat", chat, "{'count': <int64 5>, 'count-visible': <true>}");
  EXPECT_TRUE(eventually([this] { return badge() == 5; }));
  // Only the Chat entry holds a value, which also shows that none of the refused addresses wrote
  // one.
  EXPECT_EQ(enum_values(state_keys::badges), std::vector<std::u16string>{u"org.example.Chat.desktop"});
  // The program's name leaving the bus ends its badge.
  bus_.stop("org.example.Chat");
  EXPECT_TRUE(eventually([this] { return badge() == 0; })) << "the program ended";
}

TEST_F(PhoneStateBridgeTest, AMissingServiceLeavesItsValuesUntilItComes) {
  // A value put in by hand before any modem exists.
  write_string(state_keys::machine_phone, state_keys::operator_name, u"Manual");
  bus_.start_power(57.0);
  start_bridge();
  // The power service's value proves the bridge is running before the operator is checked.
  ASSERT_TRUE(eventually([] { return battery_level() == 57 * 0.01; }));
  EXPECT_EQ(shown_operator(), u"Manual");
  bus_.start_modem("Late", 20);
  EXPECT_TRUE(eventually([] { return shown_operator() == u"Late"; }));
}

TEST_F(PhoneStateBridgeTest, TheModemServiceLeavingIsNoServiceAndItsReturnIsFollowed) {
  bus_.start_modem("Vantel", 40);
  start_bridge();
  ASSERT_TRUE(eventually([] { return shown_operator() == u"Vantel"; }));
  bus_.stop("modem");
  // Losing the modem service clears the signal to 0 along with the operator.
  EXPECT_TRUE(eventually([] { return shown_operator() == u"(none)" && signal_strength() == 0; }));
  bus_.start_modem("Backnet", 60);
  EXPECT_TRUE(eventually([] { return shown_operator() == u"Backnet" && signal_strength() == 60 * 0.01; }));
}

// The mappings from the services' numbers.
TEST(PhoneStateMappingTest, RegistrationStatesWithAServiceShowTheOperator) {
  platform::ModemStatus modem;
  modem.present = true;
  modem.operator_name = u"Vantel";
  for (uint32_t state = 0; state <= 12; ++state) {
    modem.registration = state;
    // Of states 0 to 12, only these six give an operator; every other state, 2 included, hides it.
    const bool service = state == 1 || state == 5 || state == 6 || state == 7 || state == 9 || state == 10;
    EXPECT_EQ(operator_of(modem).has_value(), service) << state;
  }
}

TEST(PhoneStateMappingTest, BatteryPercentFromKindStateAndPercentage) {
  struct Case {
    platform::BatteryStatus battery;
    uint8_t percent;
  } cases[] = {
      {{true, 2, 2, 56.6}, 57},  {{true, 2, 1, 100.4}, 100}, {{true, 2, 4, 93}, 100}, {{true, 2, 3, 12}, 0},
      {{true, 2, 2, -5}, 0},     {{true, 2, 2, 1e300}, 100}, {{false, 2, 2, 50}, 255}, {{true, 1, 2, 50}, 255},
      {{true, 2, 2, std::nan("")}, 255},
  };
  for (const Case& c : cases) EXPECT_EQ(battery_percent_of(c.battery), c.percent) << c.battery.percentage;
}

TEST(PhoneStateMappingTest, DesktopIdsOfAddressesAndEntryFiles) {
  EXPECT_EQ(desktop_id_of_uri("application://org.example.Chat.desktop"), u"org.example.Chat.desktop");
  for (const char* bad : {"application://", "application://.desktop", "application://../x.desktop",
                          "application://a/b.desktop", "application://a b.desktop", "file:///a.desktop",
                          "application://a.desktop\n"}) {
    EXPECT_EQ(desktop_id_of_uri(bad), u"") << bad;
  }
  // Below the applications folder, a subfolder is joined to the name with a hyphen, so
  // kde/org.kde.Mail.desktop becomes kde-org.kde.Mail.desktop; elsewhere only the file name
  // counts.
  EXPECT_EQ(desktop_id_of_path(u"/usr/share/applications/kde/org.kde.Mail.desktop"), u"kde-org.kde.Mail.desktop");
  EXPECT_EQ(desktop_id_of_path(u"/opt/mail.desktop"), u"mail.desktop");
}

}  // namespace
