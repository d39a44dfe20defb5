// The local clock and locale-aware date and time text in the user's locale
// (LC_ALL, then LC_TIME, then LANG).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// A calendar instant in local time, field for field the platform's 16-byte
// time record. day_of_week counts from Sunday = 0.
struct SystemTime {
  uint16_t year = 1601;
  uint16_t month = 1;        // 1..12
  uint16_t day_of_week = 1;  // 1 January 1601 was a Monday
  uint16_t day = 1;          // 1..31
  uint16_t hour = 0;
  uint16_t minute = 0;
  uint16_t second = 0;
  uint16_t milliseconds = 0;
};

SystemTime local_now();
// A moment given as seconds (and nanoseconds) since 1970-01-01 UTC, in local time.
SystemTime local_time(int64_t unix_seconds, uint32_t nanoseconds = 0);

// The locale the texts follow, as an ICU-style name ("de_DE"); the first of
// LC_ALL, LC_TIME, LANG that is set and not empty, without codeset and
// modifier. "C", "POSIX" or nothing give "en_US_POSIX".
std::string user_locale_name();

enum class DateStyle { short_date, long_date, year_month };

// The texts below expect a valid calendar instant (the caller checks); a
// locale that cannot format gives an empty text.
// The locale's time with seconds, or its short time without them.
std::u16string format_time(const SystemTime& t, bool with_seconds);
std::u16string format_date(const SystemTime& t, DateStyle style);
// A fixed picture of the letters d, M, y ("MMM dd", "dd MMMM", "MMMM");
// a picture without a day names the month in its stand-alone form.
std::u16string format_date_picture(const SystemTime& t, std::u16string_view picture);

}  // namespace platform
