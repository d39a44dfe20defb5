/*
 * Reads each counter straight from its registry value through one helper that gives 0 when the
 * read fails, and resets the SMS and missed-call counters by writing 0.
 */
#include "device/state_monitors.h"

#include "device/state_keys.h"
#include "platform/registry.h"

namespace {

int32_t dword_or_zero(const std::u16string& path, const std::u16string& value_name) {
  uint32_t number = 0;
  read_dword(path, value_name, number);
  // DWORDs above INT32_MAX turn negative through the cast: 0xFFFFFFFF reads as -1.
  return static_cast<int32_t>(number);
}

}  // namespace

int32_t unread_sms_count() { return dword_or_zero(state_keys::unread_sms, state_keys::count); }

int32_t unread_email_count() { return dword_or_zero(state_keys::unread_email, state_keys::count); }

int32_t active_tasks_count() { return dword_or_zero(state_keys::tasks, state_keys::active_tasks); }

int32_t missed_call_count() { return dword_or_zero(state_keys::user_phone, state_keys::missed_calls); }

std::u16string operator_name(const std::u16string& default_text) {
  std::u16string name = default_text;
  std::u16string stored;
  // The default is kept only when the read fails; an empty stored name still replaces it.
  if (read_string(state_keys::machine_phone, state_keys::operator_name, stored)) name = stored;
  return name;
}

// Scales the signed value, so a raw 150 gives 1.5 and a raw -20 gives -0.2.
double signal_strength() { return dword_or_zero(state_keys::machine_phone, state_keys::signal_raw) * 0.01; }

void clear_unread_sms_count() { write_dword(state_keys::unread_sms, state_keys::count, 0); }

void clear_missed_call_count() { write_dword(state_keys::user_phone, state_keys::missed_calls, 0); }

bool messenger_unread_count(int32_t& out) {
  uint32_t number = 0;
  if (!read_dword(u"HKEY_CURRENT_USER\\Software\\ORBA\\Quip-Talk", u"Unread", number)) return false;
  out = static_cast<int32_t>(number);
  return true;
}
