/*
 * Checks the mapping from a locale string to a primary language identifier, and from that
 * identifier to an upper-case English name. Also covers the table behind both lookups and how the
 * user's name is picked from LC_ALL, LC_MESSAGES and LANG. An empty name means no entry: either
 * the locale has no language part, as with C or POSIX, or its language is missing from the table.
 */
#include "i18n/language_names.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "support/scoped_env.h"

namespace {

// Codesets, regions and @ modifiers are ignored, and the language part matches in any case, as
// "EN_us" shows. Both Norwegian codes share one name, and sr has no entry, so it gives an empty
// name.
TEST(SystemLanguageNames, LocaleMapsThroughTheTable) {
  const struct {
    const char* locale;
    std::u16string name;
  } cases[] = {
      {"ru_RU.UTF-8", u"RUSSIAN"}, {"de", u"GERMAN"},       {"pt_BR.ISO-8859-1", u"PORTUGUESE"},
      {"uk_UA@euro", u"UKRAINIAN"}, {"EN_us", u"ENGLISH"},  {"nb_NO.UTF-8", u"NORWEGIAN"},
      {"nn_NO", u"NORWEGIAN"},     {"he_IL", u"HEBREW"},    {"zh_CN.GB18030", u"CHINESE"},
      {"C", u""},                  {"POSIX", u""},          {"C.UTF-8", u""},
      {"", u""},                   {"sr_RS", u""},          {"r", u""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(system_language_name(primary_language_of_locale(c.locale)), c.name) << c.locale;
  }
}

TEST(SystemLanguageNames, IdentifiersWithoutAnEntryHaveNoName) {
  EXPECT_EQ(system_language_name(0x19), u"RUSSIAN");
  EXPECT_EQ(system_language_name(0x61), u"NEPALI");
  // Neither 0 nor identifiers missing from the table have a name, even ones between two that do.
  for (uint16_t id : {0x00, 0x17, 0x28, 0x2E, 0x62, 0x3FF}) EXPECT_EQ(system_language_name(id), u"") << id;
}

TEST(SystemLanguageNames, TableHasOneEntryPerIdentifierAndCode) {
  std::set<uint16_t> ids;
  std::set<std::string> codes;
  for (const SystemLanguage& language : system_languages()) {
    EXPECT_TRUE(ids.insert(language.id).second) << language.name;
    EXPECT_TRUE(codes.insert(language.iso).second) << language.name;
    EXPECT_EQ(std::string(language.iso).size(), 2u) << language.name;
    // Each ISO code, fed back as a locale, must give its own identifier, so the two lookups agree
    // for every one of the 67 entries.
    EXPECT_EQ(primary_language_of_locale(language.iso), language.id) << language.name;
  }
  EXPECT_EQ(ids.size(), 67u);
}

TEST(SystemLanguageNames, LocaleVariablesInPrecedenceOrder) {
  // LC_ALL and LC_MESSAGES are cleared first so that only LANG decides the first result.
  ScopedEnv lc_all("LC_ALL", nullptr), lc_messages("LC_MESSAGES", nullptr), lang("LANG", "de_DE.UTF-8");
  EXPECT_EQ(user_language_name(), u"GERMAN");
  lc_messages.set("fr_FR.UTF-8");
  EXPECT_EQ(user_language_name(), u"FRENCH");
  lc_all.set("ru_RU.UTF-8");
  EXPECT_EQ(user_language_name(), u"RUSSIAN");
  lc_all.set("");  // an empty variable does not count
  EXPECT_EQ(user_language_name(), u"FRENCH");
  lc_messages.set("C");
  // A non-empty "C" still wins over LANG and gives no name, unlike the empty LC_ALL above, which
  // was skipped.
  EXPECT_EQ(user_language_name(), u"");
}

}  // namespace
