// DateTime: one local instant with its time and date texts in the user's
// locale (the top bar's clock and date, the time stamps of the power log).
#pragma once
#include <cstdint>
#include <string>

#include "platform/locale_format.h"

using SystemTime = platform::SystemTime;

class DateTime {
 public:
  // A fresh value is the instant of stamp 0: 1 January 1601, 00:00.
  DateTime() = default;

  static DateTime now();
  // A moment given in seconds since 1970-01-01 UTC (a file time), in local time.
  static DateTime from_unix_time(int64_t seconds, uint32_t nanoseconds = 0);

  const SystemTime& local() const { return local_; }
  // 100-nanosecond intervals since 1601-01-01 00:00 of `local`.
  uint64_t stamp() const { return stamp_; }

  // Replaces the local time and recomputes the stamp; an impossible date or
  // time (month 13, 30 February, hour 24 ...) leaves the stamp unchanged.
  void set_local(const SystemTime& local);
  // Replaces year, month and day only.
  void set_date(int year, int month, int day);

 private:
  SystemTime local_;
  uint64_t stamp_ = 0;
};

// True for a real instant between the years 1601 and 30827.
bool is_valid_time(const SystemTime& t);

// The locale's time, with or without seconds, in its own 12- or 24-hour form.
std::u16string time_text(const DateTime& t, bool with_seconds);
// "MMM dd" / "MMMM dd" where the locale's short date puts the month before
// the day, else "dd MMM" / "dd MMMM".
std::u16string day_month_pattern(bool long_names);
// locale_format: the locale's long or short date (day_and_month) or its month
// and year (!day_and_month); otherwise the day-month picture or the month
// name alone. An invalid time gives an empty text.
std::u16string date_text(const DateTime& t, bool long_names, bool day_and_month, bool locale_format);
std::u16string locale_date_text(const DateTime& t, bool long_names);
