// Date and time text through ICU. The fields of a SystemTime are already local
// time, so they are turned into an instant as if they were UTC and formatted
// in UTC: no time-zone or daylight-saving rule can shift them.
#include <unicode/calendar.h>
#include <unicode/datefmt.h>
#include <unicode/dtptngen.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <cstdlib>
#include <memory>
#include <optional>

#include "platform/locale_format.h"

namespace platform {
namespace {

// Reads the fields as a GMT wall clock, so a time with hour 9 formats back as 9 whatever the local
// zone is; returns nullopt on an ICU error.
std::optional<UDate> as_utc_instant(const SystemTime& t) {
  UErrorCode status = U_ZERO_ERROR;
  icu::GregorianCalendar calendar(*icu::TimeZone::getGMT(), status);
  if (U_FAILURE(status)) return std::nullopt;
  // The calendar starts at the current time, so clearing it keeps no field of now in the result.
  calendar.clear();
  // ICU months count from 0, SystemTime months from 1.
  calendar.set(t.year, t.month - 1, t.day, t.hour, t.minute, t.second);
  calendar.set(UCAL_MILLISECOND, t.milliseconds);
  UDate instant = calendar.getTime(status);
  if (U_FAILURE(status)) return std::nullopt;
  return instant;
}

// Takes ownership of `format`, which may be null, and returns an empty string on any failure.
std::u16string format_with(icu::DateFormat* format, const SystemTime& t) {
  if (!format) return {};
  std::unique_ptr<icu::DateFormat> owned(format);
  std::optional<UDate> instant = as_utc_instant(t);
  if (!instant) return {};
  // Formats in GMT to match as_utc_instant, so the same fields come back out.
  owned->adoptTimeZone(icu::TimeZone::getGMT()->clone());
  icu::UnicodeString text;
  owned->format(*instant, text);
  return std::u16string(text.getBuffer(), static_cast<size_t>(text.length()));
}

icu::Locale user_locale() { return icu::Locale::createFromName(user_locale_name().c_str()); }

// Outside quotes, 'M' becomes the stand-alone month letter 'L' when the
// picture has no day: some languages name a month differently on its own.
icu::UnicodeString icu_pattern(std::u16string_view picture) {
  // Letters between single quotes are literal, so a quoted 'd' does not count as a day. "MMMM y"
  // becomes "LLLL y", while "d MMMM" is left unchanged.
  bool has_day = false;
  bool quoted = false;
  for (char16_t c : picture) {
    if (c == u'\'') quoted = !quoted;
    else if (!quoted && c == u'd') has_day = true;
  }
  std::u16string pattern(picture);
  if (!has_day) {
    quoted = false;
    for (char16_t& c : pattern) {
      if (c == u'\'') quoted = !quoted;
      else if (!quoted && c == u'M') c = u'L';
    }
  }
  return icu::UnicodeString(pattern.data(), static_cast<int32_t>(pattern.size()));
}

// Returns a new format the caller owns, or null when ICU rejects the pattern.
icu::DateFormat* pattern_format(const icu::UnicodeString& pattern, const icu::Locale& locale) {
  UErrorCode status = U_ZERO_ERROR;
  auto format = std::make_unique<icu::SimpleDateFormat>(pattern, locale, status);
  if (U_FAILURE(status)) return nullptr;
  return format.release();
}

icu::DateFormat* year_month_format(const icu::Locale& locale) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::DateTimePatternGenerator> generator(
      icu::DateTimePatternGenerator::createInstance(locale, status));
  if (U_FAILURE(status)) return nullptr;
  // The generator orders the year and the full month name as the locale does.
  icu::UnicodeString pattern = generator->getBestPattern(u"yMMMM", status);
  if (U_FAILURE(status)) return nullptr;
  return pattern_format(pattern, locale);
}

}  // namespace

// Uses the first non-empty of LC_ALL, LC_TIME and LANG, and drops any codeset or modifier:
// "de_DE.UTF-8@euro" becomes "de_DE". An empty name, "C" or "POSIX" becomes en_US_POSIX.
std::string user_locale_name() {
  const char* name = nullptr;
  for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value && *value) {
      name = value;
      break;
    }
  }
  std::string locale = name ? name : "";
  locale = locale.substr(0, locale.find_first_of(".@"));
  if (locale.empty() || locale == "C" || locale == "POSIX") return "en_US_POSIX";
  return locale;
}

std::u16string format_time(const SystemTime& t, bool with_seconds) {
  auto style = with_seconds ? icu::DateFormat::kMedium : icu::DateFormat::kShort;
  return format_with(icu::DateFormat::createTimeInstance(style, user_locale()), t);
}

std::u16string format_date(const SystemTime& t, DateStyle style) {
  icu::Locale locale = user_locale();
  switch (style) {
    case DateStyle::short_date:
      return format_with(icu::DateFormat::createDateInstance(icu::DateFormat::kShort, locale), t);
    case DateStyle::long_date:
      return format_with(icu::DateFormat::createDateInstance(icu::DateFormat::kFull, locale), t);
    case DateStyle::year_month:
      return format_with(year_month_format(locale), t);
  }
  // Reached only for a value outside the listed styles.
  return {};
}

std::u16string format_date_picture(const SystemTime& t, std::u16string_view picture) {
  return format_with(pattern_format(icu_pattern(picture), user_locale()), t);
}

}  // namespace platform
