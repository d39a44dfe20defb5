// Names of system languages: the primary language identifiers of the original
// platform with their upper-case English names and ISO 639-1 codes, and the
// user's language as the locale environment gives it.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

struct SystemLanguage {
  uint16_t id;        // primary language identifier (low 10 bits of a language id)
  const char* name;   // upper-case English name, e.g. "RUSSIAN"
  const char* iso;    // two-letter ISO 639-1 code, upper case, e.g. "RU"
};

std::span<const SystemLanguage> system_languages();

// Upper-case English name of a primary language identifier; empty when the
// table has no entry for it.
std::u16string system_language_name(uint16_t primary_id);

// Primary language identifier of a locale name such as "ru_RU.UTF-8" or
// "de"; 0 for "C", "POSIX", empty or unknown languages.
uint16_t primary_language_of_locale(std::string_view locale);

// The user's locale: the first non-empty of LC_ALL, LC_MESSAGES and LANG.
std::string user_locale();

// Name of the user's default language ("RUSSIAN" for "ru_RU.UTF-8"), empty
// when it has none.
std::u16string user_language_name();
