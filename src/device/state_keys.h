// Where the phone's state lives in the registry: the values the screens read
// (state monitors, battery, program badges) and the phone-state bridge writes.
#pragma once

namespace state_keys {

constexpr char16_t unread_sms[] = u"HKEY_CURRENT_USER\\System\\State\\Messages\\SMS\\Unread";
constexpr char16_t unread_email[] = u"HKEY_CURRENT_USER\\System\\State\\Messages\\TotalEmail\\Unread";
constexpr char16_t count[] = u"Count";  // the value of both unread keys
constexpr char16_t tasks[] = u"HKEY_CURRENT_USER\\System\\State\\Tasks";
constexpr char16_t active_tasks[] = u"Active";
constexpr char16_t user_phone[] = u"HKEY_CURRENT_USER\\System\\State\\Phone";
constexpr char16_t missed_calls[] = u"Missed Call Count";
constexpr char16_t machine_phone[] = u"HKEY_LOCAL_MACHINE\\System\\State\\Phone";
constexpr char16_t operator_name[] = u"Current Operator Name";
constexpr char16_t signal_raw[] = u"Signal Strength Raw";
// The charge in percent (255: no battery) from the power service; without
// the value the battery is read from the kernel.
constexpr char16_t battery[] = u"HKEY_LOCAL_MACHINE\\System\\State\\Battery";
constexpr char16_t battery_percent[] = u"Percent";
// One DWORD per program with a count on its icon, named by its desktop file id.
constexpr char16_t badges[] = u"HKEY_CURRENT_USER\\System\\State\\Badges";

}  // namespace state_keys
