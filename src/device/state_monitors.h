// The phone's counters and network state, read from the registry's state
// tree on every call (no cache: the callers poll). Missing values, or values
// of another type, give the defaults.
#pragma once
#include <cstdint>
#include <string>

// HKEY_CURRENT_USER\System\State\...: 0 when missing.
int32_t unread_sms_count();
int32_t unread_email_count();
int32_t active_tasks_count();
int32_t missed_call_count();

// HKEY_LOCAL_MACHINE\System\State\Phone "Current Operator Name", else `default_text`.
std::u16string operator_name(const std::u16string& default_text);
// The raw signal (signed, 0..100 normally) x 0.01, unclamped: 57 gives 0.57,
// 150 gives 1.5; 0.0 when missing.
double signal_strength();

// The user has seen the messages or the calls (the quick buttons that open
// them were tapped): their counters go back to 0.
void clear_unread_sms_count();
void clear_missed_call_count();

// "Unread" of the messenger's own key; false (and `out` untouched) when it cannot be read.
bool messenger_unread_count(int32_t& out);
