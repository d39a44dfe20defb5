#include "device/state_monitors.h"

#include "platform/registry.h"

namespace {

const std::u16string current_user = u"HKEY_CURRENT_USER\\";
const std::u16string local_machine = u"HKEY_LOCAL_MACHINE\\";
const std::u16string phone_key = u"System\\State\\Phone";

int32_t dword_or_zero(const std::u16string& path, const std::u16string& value_name) {
  uint32_t number = 0;
  read_dword(path, value_name, number);
  return static_cast<int32_t>(number);
}

}  // namespace

int32_t unread_sms_count() {
  return dword_or_zero(current_user + u"System\\State\\Messages\\SMS\\Unread", u"Count");
}

int32_t unread_email_count() {
  return dword_or_zero(current_user + u"System\\State\\Messages\\TotalEmail\\Unread", u"Count");
}

int32_t active_tasks_count() { return dword_or_zero(current_user + u"System\\State\\Tasks", u"Active"); }

int32_t missed_call_count() { return dword_or_zero(current_user + phone_key, u"Missed Call Count"); }

std::u16string operator_name(const std::u16string& default_text) {
  std::u16string name = default_text;
  std::u16string stored;
  if (read_string(local_machine + phone_key, u"Current Operator Name", stored)) name = stored;
  return name;
}

double signal_strength() { return dword_or_zero(local_machine + phone_key, u"Signal Strength Raw") * 0.01; }

bool messenger_unread_count(int32_t& out) {
  uint32_t number = 0;
  if (!read_dword(u"HKEY_CURRENT_USER\\Software\\ORBA\\Quip-Talk", u"Unread", number)) return false;
  out = static_cast<int32_t>(number);
  return true;
}
