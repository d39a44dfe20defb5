/*
 * Maps primary language identifiers to names and ISO codes through one fixed table, and turns the
 * user's locale into a name: user_locale reads the environment, primary_language_of_locale cuts
 * out the language part and looks up its code, and system_language_name looks up the identifier's
 * name. An unmatched step yields 0 and then an empty name.
 */
#include "i18n/language_names.h"

#include <cstdlib>

namespace {

constexpr SystemLanguage kLanguages[] = {
    {0x01, "ARABIC", "AR"},     {0x02, "BULGARIAN", "BG"},    {0x03, "CATALAN", "CA"},
    {0x04, "CHINESE", "ZH"},    {0x05, "CZECH", "CS"},        {0x06, "DANISH", "DA"},
    {0x07, "GERMAN", "DE"},     {0x08, "GREEK", "EL"},        {0x09, "ENGLISH", "EN"},
    {0x0A, "SPANISH", "ES"},    {0x0B, "FINNISH", "FI"},      {0x0C, "FRENCH", "FR"},
    {0x0D, "HEBREW", "HE"},     {0x0E, "HUNGARIAN", "HU"},    {0x0F, "ICELANDIC", "IS"},
    {0x10, "ITALIAN", "IT"},    {0x11, "JAPANESE", "JA"},     {0x12, "KOREAN", "KO"},
    {0x13, "DUTCH", "NL"},      {0x14, "NORWEGIAN", "NO"},    {0x15, "POLISH", "PL"},
    {0x16, "PORTUGUESE", "PT"}, {0x18, "ROMANIAN", "RO"},     {0x19, "RUSSIAN", "RU"},
    {0x1A, "CROATIAN", "HR"},   {0x1B, "SLOVAK", "SK"},       {0x1C, "ALBANIAN", "SQ"},
    {0x1D, "SWEDISH", "SV"},    {0x1E, "THAI", "TH"},         {0x1F, "TURKISH", "TR"},
    {0x20, "URDU", "UR"},       {0x21, "INDONESIAN", "ID"},   {0x22, "UKRAINIAN", "UK"},
    {0x23, "BYELORUSSIAN", "BE"}, {0x24, "SLOVENIAN", "SL"},  {0x25, "ESTONIAN", "ET"},
    {0x26, "LATVIAN", "LV"},    {0x27, "LITHUANIAN", "LT"},   {0x29, "PERSIAN", "FA"},
    {0x2A, "VIETNAMESE", "VI"}, {0x2B, "ARMENIAN", "HY"},     {0x2C, "AZERBAIJANI", "AZ"},
    {0x2D, "BASQUE", "EU"},     {0x2F, "MACEDONIAN", "MK"},   {0x36, "AFRIKAANS", "AF"},
    {0x37, "GEORGIAN", "KA"},   {0x38, "FAROESE", "FO"},      {0x39, "HINDI", "HI"},
    {0x3E, "MALAY", "MS"},      {0x3F, "KAZAKH", "KK"},       {0x41, "SWAHILI", "SW"},
    {0x43, "UZBEK", "UZ"},      {0x44, "TATAR", "TT"},        {0x45, "BENGALI", "BN"},
    {0x46, "PUNJABI", "PA"},    {0x47, "GUJARATI", "GU"},     {0x48, "ORIYA", "OR"},
    {0x49, "TAMIL", "TA"},      {0x4A, "TELUGU", "TE"},       {0x4B, "KANNADA", "KN"},
    {0x4C, "MALAYALAM", "ML"},  {0x4D, "ASSAMESE", "AS"},     {0x4E, "MARATHI", "MR"},
    {0x4F, "SANSKRIT", "SA"},   {0x59, "SINDHI", "SD"},       {0x60, "KASHMIRI", "KS"},
    {0x61, "NEPALI", "NE"},
};

char to_upper_ascii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The language part of a locale name: everything before the territory,
// codeset or modifier ("ru" of "ru_RU.UTF-8@euro"), upper-cased.
std::string locale_language(std::string_view locale) {
  // npos keeps the whole name, so "de" gives "DE" and "C" gives "C", which matches no code.
  const size_t end = locale.find_first_of("_.@");
  std::string code(locale.substr(0, end));
  for (char& c : code) c = to_upper_ascii(c);
  return code;
}

}  // namespace

std::span<const SystemLanguage> system_languages() { return kLanguages; }

std::u16string system_language_name(uint16_t primary_id) {
  for (const SystemLanguage& language : kLanguages) {
    if (language.id != primary_id) continue;
    const std::string_view name = language.name;
    // The names are ASCII, so widening each char gives the same text in UTF-16.
    return std::u16string(name.begin(), name.end());
  }
  return {};
}

uint16_t primary_language_of_locale(std::string_view locale) {
  std::string code = locale_language(locale);
  // Locales name the two written forms of Norwegian; the table has one entry for both.
  if (code == "NB" || code == "NN") code = "NO";
  for (const SystemLanguage& language : kLanguages) {
    // An exact comparison; locale_language has already upper-cased the locale side to match the
    // table.
    if (code == language.iso) return language.id;
  }
  return 0;
}

std::string user_locale() {
  // This is the precedence POSIX gives these variables for messages; a variable set but empty is
  // passed over.
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value && *value) return value;
  }
  return {};
}

// Example: LANG=ru_RU.UTF-8 with LC_ALL and LC_MESSAGES unset gives "RUSSIAN".
std::u16string user_language_name() { return system_language_name(primary_language_of_locale(user_locale())); }
