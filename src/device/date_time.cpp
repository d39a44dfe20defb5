/*
 * Converts a local SystemTime into a 100-nanosecond stamp counted from 1601, and formats its time
 * and date through the platform's locale functions. set_local is the only place the stamp is
 * computed, and it computes it only for valid times; now, from_unix_time and set_date all go
 * through it. The text functions return empty text for invalid times.
 */
#include "device/date_time.h"

namespace {

bool is_leap_year(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int days_in_month(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // days is indexed by month - 1, so callers keep month within 1..12, as is_valid_time checks
  // first.
  return month == 2 && is_leap_year(year) ? 29 : days[month - 1];
}

// Days from 1601-01-01 to the given date of the proleptic Gregorian calendar.
int64_t days_since_1601(int year, int month, int day) {
  // Counting years from March puts the leap day at the end of a year.
  int64_t y = year - (month <= 2 ? 1 : 0);
  int64_t era = y / 400;
  int64_t year_of_era = y - era * 400;
  int64_t day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  int64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  // For 1970-01-01: y=1969, era=4, year_of_era=369, day_of_year=306, day_of_era=135080, and
  // 4*146097+135080-719468 = 0.
  int64_t days_since_1970 = era * 146097 + day_of_era - 719468;
  return days_since_1970 + 134774;
}

}  // namespace

bool is_valid_time(const SystemTime& t) {
  if (t.year < 1601 || t.year > 30827 || t.month < 1 || t.month > 12) return false;
  if (t.day < 1 || t.day > days_in_month(t.year, t.month)) return false;
  return t.hour < 24 && t.minute < 60 && t.second < 60 && t.milliseconds < 1000;
}

DateTime DateTime::now() {
  DateTime t;
  t.set_local(platform::local_now());
  return t;
}

DateTime DateTime::from_unix_time(int64_t seconds, uint32_t nanoseconds) {
  DateTime t;
  t.set_local(platform::local_time(seconds, nanoseconds));
  return t;
}

void DateTime::set_local(const SystemTime& local) {
  local_ = local;
  if (!is_valid_time(local)) return;
  int64_t seconds = days_since_1601(local.year, local.month, local.day) * 86400 + local.hour * 3600 +
                    local.minute * 60 + local.second;
  // Multiplying milliseconds by 10000 gives 100-nanosecond units, so one second is 10,000,000.
  stamp_ = static_cast<uint64_t>(seconds * 1000 + local.milliseconds) * 10000;
}

void DateTime::set_date(int year, int month, int day) {
  // The time of day is kept from the current local value; an impossible date such as 31 April
  // leaves the old stamp.
  SystemTime t = local_;
  t.year = static_cast<uint16_t>(year);
  t.month = static_cast<uint16_t>(month);
  t.day = static_cast<uint16_t>(day);
  set_local(t);
}

std::u16string time_text(const DateTime& t, bool with_seconds) {
  if (!is_valid_time(t.local())) return {};
  return platform::format_time(t.local(), with_seconds);
}

std::u16string day_month_pattern(bool long_names) {
  DateTime probe;
  // In 22 November the day and month are distinct two-digit numbers, so their order in the short
  // date shows the locale's order: "22/11/2000" finds 22 first and gives the day-first pattern.
  probe.set_date(2000, 11, 22);
  std::u16string text = platform::format_date(probe.local(), platform::DateStyle::short_date);
  // A text that is not found counts as the largest position.
  bool month_first = text.find(u"11") < text.find(u"22");
  if (month_first) return long_names ? u"MMMM dd" : u"MMM dd";
  return long_names ? u"dd MMMM" : u"dd MMM";
}

std::u16string date_text(const DateTime& t, bool long_names, bool day_and_month, bool locale_format) {
  if (!is_valid_time(t.local())) return {};
  if (locale_format) {
    using platform::DateStyle;
    DateStyle style = !day_and_month ? DateStyle::year_month
                      : long_names   ? DateStyle::long_date
                                     : DateStyle::short_date;
    return platform::format_date(t.local(), style);
  }
  std::u16string picture = day_and_month ? day_month_pattern(long_names) : (long_names ? u"MMMM" : u"MMM");
  return platform::format_date_picture(t.local(), picture);
}

std::u16string locale_date_text(const DateTime& t, bool long_names) {
  return date_text(t, long_names, true, true);
}
