/*
 * Tests readers of phone state values in the registry: unread, task and missed call counts under
 * the current user's System\State keys, and operator name and signal under the local machine's
 * Phone key. A messenger unread count comes from its own user key. Missing values or values of
 * another type give each reader's default. Each test gets a separate registry from ScopedRegistry.
 */
#include "device/state_monitors.h"

#include <gtest/gtest.h>

#include "platform/registry.h"
#include "support/scoped_registry.h"

namespace {

using platform::RegistryRoot;
using platform::RegistryType;

// The trailing backslash lets the sub key names be appended directly.
const std::u16string hkcu_state = u"HKEY_CURRENT_USER\\System\\State\\";
const std::u16string hklm_phone = u"HKEY_LOCAL_MACHINE\\System\\State\\Phone";
const std::u16string messenger_key = u"HKEY_CURRENT_USER\\Software\\ORBA\\Quip-Talk";

TEST(StateMonitors, MissingValuesGiveTheDefaults) {
  ScopedRegistry reg;
  EXPECT_EQ(unread_sms_count(), 0);
  EXPECT_EQ(unread_email_count(), 0);
  EXPECT_EQ(active_tasks_count(), 0);
  EXPECT_EQ(missed_call_count(), 0);
  EXPECT_EQ(operator_name(u"No service"), u"No service");
  EXPECT_EQ(signal_strength(), 0.0);
  int32_t unread = 77;
  // Without a value, the messenger reader returns false and leaves its out argument at 77.
  EXPECT_FALSE(messenger_unread_count(unread));
  EXPECT_EQ(unread, 77);
  // A read opens its key with "create", so the phone's keys now exist.
  EXPECT_TRUE(reg.store().key_exists(RegistryRoot::current_user, u"System\\State\\Tasks"));
  EXPECT_TRUE(reg.store().key_exists(RegistryRoot::local_machine, u"System\\State\\Phone"));
}

TEST(StateMonitors, EachReaderHasItsOwnRootKeyAndValue) {
  ScopedRegistry reg;
  write_dword(hkcu_state + u"Messages\\SMS\\Unread", u"Count", 3);
  write_dword(hkcu_state + u"Messages\\TotalEmail\\Unread", u"Count", 4);
  write_dword(hkcu_state + u"Tasks", u"Active", 5);
  write_dword(hkcu_state + u"Phone", u"Missed Call Count", 6);
  write_string(hklm_phone, u"Current Operator Name", u"Mobilnet");
  write_dword(hklm_phone, u"Signal Strength Raw", 57);
  write_dword(messenger_key, u"Unread", 8);
  // The same names under the other root are not the phone's values.
  write_dword(u"HKEY_LOCAL_MACHINE\\System\\State\\Phone", u"Missed Call Count", 60);
  write_string(hkcu_state + u"Phone", u"Current Operator Name", u"Wrong root");
  write_dword(hkcu_state + u"Phone", u"Signal Strength Raw", 99);

  EXPECT_EQ(unread_sms_count(), 3);
  EXPECT_EQ(unread_email_count(), 4);
  EXPECT_EQ(active_tasks_count(), 5);
  EXPECT_EQ(missed_call_count(), 6);
  EXPECT_EQ(operator_name(u"No service"), u"Mobilnet");
  // The raw 57 becomes 0.57.
  EXPECT_DOUBLE_EQ(signal_strength(), 0.57);
  int32_t unread = 0;
  EXPECT_TRUE(messenger_unread_count(unread));
  EXPECT_EQ(unread, 8);
}

TEST(StateMonitors, SignalIsTheSignedRawValueTimesOneHundredth) {
  ScopedRegistry reg;
  struct Case {
    uint32_t raw;
    double fraction;
  } cases[] = {{0, 0.0}, {57, 0.57}, {100, 1.0}, {150, 1.5}, {0xFFFFFFFF, -0.01}};
  for (const Case& c : cases) {
    write_dword(hklm_phone, u"Signal Strength Raw", c.raw);
    EXPECT_DOUBLE_EQ(signal_strength(), c.fraction) << c.raw;
  }
  write_dword(hkcu_state + u"Tasks", u"Active", 0xFFFFFFFF);
  // Counts are signed as well, so an all-ones value reads as -1.
  EXPECT_EQ(active_tasks_count(), -1);
}

TEST(StateMonitors, ValuesOfAnotherTypeGiveTheDefaults) {
  ScopedRegistry reg;
  auto set = [&](const std::u16string& sub_key, RegistryRoot root, const char16_t* name, RegistryType type) {
    // The same six bytes, holding the characters 5 and 7, are stored under each type, so only the
    // type decides the result.
    platform::RegistryValue value{type, {'5', 0, '7', 0, 0, 0}};
    reg.store().set_value(root, sub_key, name, value);
  };
  set(u"System\\State\\Phone", RegistryRoot::current_user, u"Missed Call Count", RegistryType::sz);
  set(u"System\\State\\Phone", RegistryRoot::local_machine, u"Current Operator Name", RegistryType::expand_sz);
  set(u"System\\State\\Phone", RegistryRoot::local_machine, u"Signal Strength Raw", RegistryType::binary);
  set(u"Software\\ORBA\\Quip-Talk", RegistryRoot::current_user, u"Unread", RegistryType::sz);
  EXPECT_EQ(missed_call_count(), 0);
  EXPECT_EQ(operator_name(u"No service"), u"No service");
  EXPECT_EQ(signal_strength(), 0.0);
  int32_t unread = 0;
  EXPECT_FALSE(messenger_unread_count(unread));

  // A DWORD under the operator name is rejected like an expanded string: only the expected type is
  // accepted.
  write_dword(hklm_phone, u"Current Operator Name", 42);
  EXPECT_EQ(operator_name(u"No service"), u"No service");
}

}  // namespace
