/*
 * Tests DateTime, whose stamp counts 100-ns ticks from the first instant of 1601 and whose local()
 * fields follow that stamp, and the locale-dependent texts made from it. The locale comes from
 * LC_ALL, LC_TIME or LANG. Each case sets it with ScopedEnv, which restores the variable when it
 * goes out of scope. The expected strings are those of the named system locales.
 */
#include "device/date_time.h"

#include <gtest/gtest.h>

#include "support/scoped_env.h"

namespace {

// Midnight of 1 Jan 1970 as a stamp: 134774 days of 86400 s at 10,000,000 ticks per second.
constexpr uint64_t stamp_of_1970 = 116444736000000000ull;

// Sets only the date and the time of day; milliseconds and day_of_week keep their defaults, and
// set_local turns the fields into the stamp.
DateTime at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  SystemTime t;
  t.year = static_cast<uint16_t>(year);
  t.month = static_cast<uint16_t>(month);
  t.day = static_cast<uint16_t>(day);
  t.hour = static_cast<uint16_t>(hour);
  t.minute = static_cast<uint16_t>(minute);
  t.second = static_cast<uint16_t>(second);
  DateTime d;
  d.set_local(t);
  return d;
}

TEST(DateTime, FreshValueIsTheFirstInstantOf1601) {
  DateTime t;
  EXPECT_EQ(t.stamp(), 0u);
  EXPECT_EQ(t.local().year, 1601);
  EXPECT_EQ(t.local().month, 1);
  EXPECT_EQ(t.local().day, 1);
  // day_of_week counts Sunday as 0, so Monday 1 Jan 1601 is 1.
  EXPECT_EQ(t.local().day_of_week, 1);
  EXPECT_EQ(t.local().hour, 0);
  EXPECT_TRUE(is_valid_time(t.local()));
}

TEST(DateTime, StampCountsHundredNanosecondsSince1601) {
  EXPECT_EQ(at(1970, 1, 1).stamp(), stamp_of_1970);
  // One day plus 1 h 2 min 3 s is 86400 + 3723 seconds.
  EXPECT_EQ(at(1970, 1, 2, 1, 2, 3).stamp(), stamp_of_1970 + (86400ull + 3723) * 10000000);
  // January's 31 days plus February's 28 put 1 March 59 days after the start.
  EXPECT_EQ(at(1601, 3, 1).stamp(), 59ull * 86400 * 10000000);  // 1601 is no leap year
  SystemTime t = at(2000, 2, 29).local();
  t.milliseconds = 5;
  DateTime d;
  d.set_local(t);
  // 5 ms adds 5 × 10,000 ticks.
  EXPECT_EQ(d.stamp(), at(2000, 2, 29).stamp() + 50000);
}

TEST(DateTime, ImpossibleDateKeepsTheStampButTakesTheFields) {
  struct Case {
    int year, month, day;
  } cases[] = {{1900, 2, 29}, {2001, 2, 29}, {2000, 13, 1}, {2000, 4, 31}, {2000, 0, 10}, {1600, 12, 31}};
  for (const Case& c : cases) {
    DateTime t = at(2000, 11, 22);
    uint64_t before = t.stamp();
    t.set_date(c.year, c.month, c.day);
    EXPECT_EQ(t.stamp(), before) << c.year << "-" << c.month << "-" << c.day;
    EXPECT_EQ(t.local().month, c.month);
    // While the fields hold such a date, both texts come out empty instead of showing it.
    EXPECT_EQ(time_text(t, true), u"");
    EXPECT_EQ(date_text(t, false, true, false), u"");
  }
  DateTime t = at(2000, 11, 22);
  // A valid date moves the stamp again, even a date that exists only in a leap year.
  t.set_date(2000, 2, 29);
  EXPECT_EQ(t.stamp(), at(2000, 2, 29).stamp());
}

TEST(DateTime, FromUnixTimeIsLocalTime) {
  DateTime t;
  {
    ScopedEnv zone("TZ", "UTC");
    // tzset makes the C library reread TZ, so the conversion runs in UTC; the second tzset
    // restores the zone, and t keeps the fields it got under UTC.
    tzset();
    t = DateTime::from_unix_time(86400 + 3723, 456000000);
  }
  tzset();
  EXPECT_EQ(t.local().year, 1970);
  EXPECT_EQ(t.local().day, 2);
  EXPECT_EQ(t.local().day_of_week, 5);  // a Friday
  EXPECT_EQ(t.local().milliseconds, 456);
  // 456,000,000 ns becomes 456 ms, stored as 4,560,000 ticks.
  EXPECT_EQ(t.stamp(), stamp_of_1970 + (86400ull + 3723) * 10000000 + 4560000);
}

TEST(DayMonthPattern, FollowsTheOrderOfTheLocalesShortDate) {
  struct Case {
    const char* locale;
    const char16_t* short_names;
    const char16_t* long_names;
  } cases[] = {
      {"en_US.UTF-8", u"MMM dd", u"MMMM dd"},  // 11/22/00
      {"de_DE.UTF-8", u"dd MMM", u"dd MMMM"},  // 22.11.00
      {"en_GB", u"dd MMM", u"dd MMMM"},        // 22/11/2000
      {"ja_JP.UTF-8", u"MMM dd", u"MMMM dd"},  // 2000/11/22: "11" still precedes "22"
      {"C", u"MMM dd", u"MMMM dd"},
  };
  for (const Case& c : cases) {
    ScopedEnv locale("LC_ALL", c.locale);
    EXPECT_EQ(day_month_pattern(false), c.short_names) << c.locale;
    EXPECT_EQ(day_month_pattern(true), c.long_names) << c.locale;
  }
}

TEST(DayMonthPattern, LocaleComesFromLcAllThenLcTimeThenLang) {
  // Because the empty LC_ALL is passed over, LC_TIME decides.
  ScopedEnv all("LC_ALL", "");  // empty counts as not set
  ScopedEnv time("LC_TIME", "de_DE.UTF-8");
  ScopedEnv lang("LANG", "en_US.UTF-8");
  EXPECT_EQ(platform::user_locale_name(), "de_DE");
  EXPECT_EQ(day_month_pattern(false), u"dd MMM");
  // With LC_TIME unset, LANG decides, and it orders the month before the day.
  time.set(nullptr);
  EXPECT_EQ(platform::user_locale_name(), "en_US");
  EXPECT_EQ(day_month_pattern(false), u"MMM dd");
  all.set("sr_RS@latin");
  // The @latin modifier is dropped just like an encoding suffix.
  EXPECT_EQ(platform::user_locale_name(), "sr_RS");
  all.set(nullptr);
  lang.set("POSIX");
  // POSIX is reported as en_US_POSIX.
  EXPECT_EQ(platform::user_locale_name(), "en_US_POSIX");
}

TEST(TimeText, KeepsTheLocalesHourForm) {
  DateTime t = at(2000, 11, 22, 15, 7, 9);
  {
    ScopedEnv locale("LC_ALL", "de_DE.UTF-8");
    // The German locale gives a 24-hour clock, with seconds only when they are asked for.
    EXPECT_EQ(time_text(t, false), u"15:07");
    EXPECT_EQ(time_text(t, true), u"15:07:09");
  }
  {
    ScopedEnv locale("LC_ALL", "en_US.UTF-8");
    // The locale puts a narrow no-break space before the day period.
    EXPECT_EQ(time_text(t, false), u"3:07\u202FPM");
    EXPECT_EQ(time_text(t, true), u"3:07:09\u202FPM");
  }
}

TEST(DateText, EachChoiceOfFormat) {
  DateTime t = at(2000, 11, 22, 23, 59, 59);
  ScopedEnv locale("LC_ALL", "de_DE.UTF-8");
  struct Case {
    bool long_names, day_and_month, locale_format;
    const char16_t* text;
  } cases[] = {
      {false, true, true, u"22.11.00"},
      {true, true, true, u"Mittwoch, 22. November 2000"},
      {false, false, true, u"November 2000"},
      {false, true, false, u"22 Nov."},
      {true, true, false, u"22 November"},
      {false, false, false, u"Nov"},
      {true, false, false, u"November"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(date_text(t, c.long_names, c.day_and_month, c.locale_format), c.text)
        << c.long_names << c.day_and_month << c.locale_format;
  }
  // locale_date_text with true gives the same long form as the second case.
  EXPECT_EQ(locale_date_text(t, true), u"Mittwoch, 22. November 2000");
}

TEST(DateText, MonthAloneUsesItsStandAloneName) {
  DateTime t = at(2000, 11, 22);
  ScopedEnv locale("LC_ALL", "ru_RU.UTF-8");
  // Russian puts a month alone in the nominative and a month after a day in the genitive, so the
  // two calls differ.
  EXPECT_EQ(date_text(t, true, false, false), u"ноябрь");
  EXPECT_EQ(date_text(t, true, true, false), u"22 ноября");
}

}  // namespace
