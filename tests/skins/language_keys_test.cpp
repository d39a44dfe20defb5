// The language files the build installs: read as the launcher reads them,
// with every text the skins and the screens ask for, in both languages.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "base/utf.h"
#include "i18n/language_table.h"
#include "skin/skin_file.h"
#include "skin/compiler/skin_source.h"
#include "skin/compiler/skin_source_dumper.h"
#include "skin_screens.h"
#include "support/test_paths.h"

namespace {

// Every test below checks both installed languages.
const char* const kLanguages[] = {"english", "russian"};

// Keys the launcher screens translate themselves: messages, menu entries and
// captions, the help link.
const char16_t* const kScreenKeys[] = {
    u"NoSkins",     u"NoService",        u"Help_link",          u"Cancel",         u"AppMenu",
    u"AppRun",      u"AppSwitch",        u"AppFavoritesAdd",    u"AppFavoritesRemove", u"AppClose",
    u"AppUninstall", u"AppReallyUninstall", u"MainMenu",        u"About",          u"Help",
    u"Settings",    u"Language",         u"RebuildList",        u"Exit",           u"ExitCaption",
    u"ReallyExit",  u"ProfilesMenu",     u"ProfileRing",        u"ProfileVibrate", u"ProfileSilent",
    u"RunAtStartup", u"OK",              u"StartFailed",        u"NothingSetUp",   u"NoSettingsPanel",
    u"HelpFailed",  u"FavoritesNotSaved", u"NoPowerLock",
    u"UninstallFailed", u"UninstallRefused",
    u"KeyUnlockHint", u"SearchNothing", u"AppHide", u"HiddenPrograms",
    u"HiddenNone",  u"AppMoveLeft",      u"AppMoveRight",
};

// A failed load is recorded without stopping, and the table is returned as it is.
LanguageTable load(const std::string& language) {
  LanguageTable table;
  EXPECT_TRUE(table.reload_language(from_utf8((app_folder() / (language + ".lng")).string()))) << language;
  return table;
}

// Only string-typed attributes named "text" are collected. An integer or other attribute named
// "text" and empty texts are skipped, and children are searched recursively.
void collect_texts(const SourceNode& node, std::set<std::u16string>& out) {
  for (const SourceAttribute& attribute : node.attributes) {
    if (attribute.section == Section::string && attribute.name == u"text" && !attribute.text.empty()) {
      out.insert(attribute.text);
    }
  }
  for (const SourceNode& child : node.children) collect_texts(child, out);
}

// Every non-empty "text" attribute of a compiled skin: the keys it translates.
std::set<std::u16string> skin_texts(const std::string& skin) {
  // The compiled skin is turned back into a source tree so that its texts can be walked node by
  // node.
  const std::string bytes = read_bytes(app_folder() / "skins" / "bin" / skin);
  const std::vector<uint8_t> data(bytes.begin(), bytes.end());
  std::optional<SkinFile> file = SkinFile::open(data);
  std::set<std::u16string> out;
  if (!file) {
    ADD_FAILURE() << skin << " is not a skin";
    return out;
  }
  SkinSource source;
  std::string error;
  EXPECT_TRUE(read_skin_source(*file, source, error)) << error;
  for (const SourceNode& node : source.nodes) collect_texts(node, out);
  return out;
}

// Each file must start with the little-endian UTF-16 byte order mark and have an even length. One
// known key must translate in each language.
TEST(LanguageFiles, AreUtf16TextWithAByteOrderMark) {
  for (const char* language : kLanguages) {
    const std::string bytes = read_bytes(app_folder() / (std::string(language) + ".lng"));
    ASSERT_GE(bytes.size(), 2u) << language;
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE") << language;
    EXPECT_EQ(bytes.size() % 2, 0u) << language;
  }
  EXPECT_EQ(load("russian").translate(u"Cancel"), u"Отмена");
  EXPECT_EQ(load("english").translate(u"Cancel"), u"Cancel");
}

// The keys are compared as sequences in the order texts() gives them, so both files need the same
// keys. Every Russian text except AppName and Help_link must hold at least one character from
// 0x400 to 0x4FF.
TEST(LanguageFiles, HaveTheSameKeysAndARealTranslation) {
  const LanguageTable english = load("english");
  const LanguageTable russian = load("russian");
  std::vector<std::u16string> english_keys, russian_keys;
  for (const auto& [key, text] : english.texts()) {
    english_keys.push_back(key);
    EXPECT_FALSE(text.empty()) << to_utf8(key);
  }
  for (const auto& [key, text] : russian.texts()) {
    russian_keys.push_back(key);
    EXPECT_FALSE(text.empty()) << to_utf8(key);
    // Every Russian text but names and links is written in Cyrillic.
    const bool cyrillic = std::any_of(text.begin(), text.end(), [](char16_t c) { return c >= 0x400 && c < 0x500; });
    if (key != u"AppName" && key != u"Help_link") {
      EXPECT_TRUE(cyrillic) << to_utf8(key);
    }
  }
  EXPECT_EQ(english_keys, russian_keys);
}

// The ASSERT_GT requires the skin to add keys beyond kScreenKeys, so an unreadable or text-free
// skin cannot let the test pass with only the screen keys.
TEST(LanguageFiles, TranslateEveryTextOfTheSkinsAndScreens) {
  std::set<std::u16string> keys = skin_texts("default.skin");
  keys.insert(std::begin(kScreenKeys), std::end(kScreenKeys));
  ASSERT_GT(keys.size(), std::size(kScreenKeys)) << "the skin's own texts were found";
  for (const char* language : kLanguages) {
    const LanguageTable table = load(language);
    for (const std::u16string& key : keys) {
      EXPECT_TRUE(table.texts().contains(key)) << language << " has no " << to_utf8(key);
    }
  }
}

// Each Help_link must name an existing file relative to the app folder. A set of two distinct
// links shows the languages do not share one page.
TEST(LanguageFiles, LinkToTheirOwnHelpPage) {
  std::set<std::u16string> pages;
  for (const char* language : kLanguages) {
    const std::u16string link = load(language).translate(u"Help_link");
    pages.insert(link);
    EXPECT_TRUE(std::filesystem::is_regular_file(app_folder() / to_utf8(link))) << language;
  }
  EXPECT_EQ(pages.size(), std::size(kLanguages));
}

}  // namespace
