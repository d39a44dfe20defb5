/*
 * Tests how language files ending in .lng in the program folder are found, how the start language
 * is chosen, and how the language menu lists and switches them. A fixture points the program path
 * at a temporary folder, swaps in a scoped registry and clears the locale variables, so each test
 * controls all three inputs. load_start_language tries the registry's stored name, then the
 * locale's language, then english, then any file, and takes the first that loads. language_command
 * both fills the menu and handles a chosen entry, storing the choice in the registry.
 */
#include "i18n/language_files.h"
#include "widgets/menu_panel/language_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/scoped_env.h"
#include "base/paths.h"
#include "platform/registry.h"
#include "base/utf.h"
#include "support/scoped_registry.h"
#include "support/test_paths.h"

namespace {

const std::u16string kKey = u"HKEY_CURRENT_USER\\Software\\ORBA\\Vantoro";

// The program folder is a temporary folder; each language file holds the
// entry "who=<its own name>" so a test can tell which one was loaded.
class LanguageFiles : public testing::Test {
 protected:
  void SetUp() override {
    set_app_path_for_testing(from_utf8((dir_ / "Vantoro").string()));
  }
  void TearDown() override { set_app_path_for_testing(get_app_path()); }

  void add(const std::string& file_name) { write_bytes(dir_ / file_name, "who=" + file_name + "\n"); }
  std::u16string registry_language() {
    std::u16string value;
    return read_string(kKey, u"Language", value) ? value : u"<none>";
  }

  TempDir dir_;
  ScopedRegistry registry_;
  // LANG is C and the other two are unset, so by default the locale names no language; tests that
  // need one set LC_ALL.
  ScopedEnv lc_all_{"LC_ALL", nullptr}, lc_messages_{"LC_MESSAGES", nullptr}, lang_{"LANG", "C"};
  LanguageTable table_;
};

struct StartCase {
  const char* name;
  std::vector<std::string> files;
  const char16_t* registry;  // null: no value
  const char* locale;
  const char* loaded;        // null: nothing loads
};

class LoadStartLanguage : public LanguageFiles, public testing::WithParamInterface<StartCase> {};

TEST_P(LoadStartLanguage, TakesTheFirstFileThatLoads) {
  const StartCase& c = GetParam();
  for (const std::string& file : c.files) add(file);
  if (c.registry) {
    ASSERT_TRUE(write_string(kKey, u"Language", c.registry));
  }
  lc_all_.set(c.locale);
  if (!c.loaded) {
    EXPECT_FALSE(load_start_language(table_, u"Vantoro"));
    EXPECT_EQ(table_.language_path(), u"");
    return;
  }
  ASSERT_TRUE(load_start_language(table_, u"Vantoro"));
  EXPECT_EQ(table_.translate(u"who"), from_utf8(c.loaded));
  EXPECT_EQ(table_.language_path(), u"%app_path%/" + from_utf8(c.loaded));
}

const std::vector<std::string> kAll = {"zz.lng", "english.lng", "RUSSIAN.lng", "deutsch.lng"};

// The registry name comes first, matched without regard to case and only as a plain file name in
// the folder. Then the locale (ru_RU finds RUSSIAN.lng), then english.lng, then any .lng file.
// Nothing loads when the folder itself holds none.
INSTANTIATE_TEST_SUITE_P(
    Order, LoadStartLanguage,
    testing::Values(
        StartCase{"RegistryFirst", kAll, u"deutsch", "ru_RU.UTF-8", "deutsch.lng"},
        StartCase{"RegistryNameIgnoresCase", kAll, u"DEUTSCH", "ru_RU.UTF-8", "deutsch.lng"},
        StartCase{"MissingRegistryFileThenSystemLanguage", kAll, u"gone", "ru_RU.UTF-8", "RUSSIAN.lng"},
        StartCase{"SystemLanguageIgnoresCase", {"zz.lng", "english.lng", "russian.lng"}, u"gone", "ru_RU.UTF-8",
                  "russian.lng"},
        StartCase{"NoRegistryValue", kAll, nullptr, "ru_RU.UTF-8", "RUSSIAN.lng"},
        StartCase{"ThenEnglish", {"zz.lng", "english.lng"}, u"gone", "ru_RU.UTF-8", "english.lng"},
        StartCase{"EnglishWhenLocaleHasNoLanguage", kAll, nullptr, "C", "english.lng"},
        StartCase{"ThenAnyFile", {"zz.lng"}, u"gone", "ru_RU.UTF-8", "zz.lng"},
        StartCase{"UpperCaseExtension", {"ZZ.LNG"}, nullptr, "C", "ZZ.LNG"},
        StartCase{"RegistryCannotLeaveTheFolder", {"english.lng", "sub/evil.lng"}, u"sub/evil", "C", "english.lng"},
        StartCase{"RegistryBackslashRefused", {"english.lng", "sub/evil.lng"}, u"sub\\evil", "C", "english.lng"},
        StartCase{"NoFiles", {"notes.txt", "sub/inner.lng"}, u"gone", "ru_RU.UTF-8", nullptr}),
    [](const testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

TEST_F(LanguageFiles, ListingHoldsOnlyLanguageFilesOfTheFolderItself) {
  add("one.lng");
  add("TWO.Lng");
  add("notes.txt");
  add("sub/inner.lng");
  // A folder with the .lng extension is not a file and is left out, as is the file in the
  // subfolder.
  std::filesystem::create_directories(dir_ / "folder.lng");
  std::vector<std::u16string> listed = list_language_files();
  std::ranges::sort(listed);
  EXPECT_EQ(listed, (std::vector<std::u16string>{u"%app_path%/TWO.Lng", u"%app_path%/one.lng"}));
}

TEST_F(LanguageFiles, CountAboveOneNeedsTwoFiles) {
  EXPECT_FALSE(language_count_above_one());
  add("one.lng");
  // Neither the subfolder's file nor the folder counts, so one file is still not above one.
  add("sub/inner.lng");
  std::filesystem::create_directories(dir_ / "folder.lng");
  EXPECT_FALSE(language_count_above_one());
  add("two.lng");
  EXPECT_TRUE(language_count_above_one());
}

TEST_F(LanguageFiles, LanguageListIsSortedWithTheCurrentCheckedAndCancelLast) {
  for (const char* file : {"b.lng", "B.lng", "a b.lng", "a.lng"}) add(file);
  ASSERT_TRUE(table_.reload_language(u"%app_path%/a.lng"));
  std::vector<MenuEntry> menu(1);
  menu[0].key = u"Earlier";

  // Opening the menu fills it but changes no language, so the call returns false.
  EXPECT_FALSE(language_command(table_, u"Vantoro", u"Language", menu, u"MenuElementCancel"));

  struct Row {
    std::u16string key, text, row;
    bool checked;
  };
  // Entries follow the existing one, ordered by byte comparison of the file names. Upper-case "B"
  // sorts before lower case, and "a b.lng" sorts before "a.lng" because a blank sorts before the
  // dot. Only the current file, a, is checked, and Cancel comes last with the given row.
  const std::vector<Row> expected = {
      {u"Earlier", u"", u"", false},          {u"Language#B", u"B", u"", false},
      {u"Language#a b", u"a b", u"", false},  {u"Language#a", u"a", u"", true},
      {u"Language#b", u"b", u"", false},      {u"Cancel", u"", u"MenuElementCancel", false},
  };
  ASSERT_EQ(menu.size(), expected.size());
  for (size_t i = 0; i < menu.size(); ++i) {
    EXPECT_EQ(menu[i].key, expected[i].key) << i;
    EXPECT_EQ(menu[i].text, expected[i].text) << i;
    EXPECT_EQ(menu[i].row, expected[i].row) << i;
    EXPECT_EQ(menu[i].checked, expected[i].checked) << i;
    EXPECT_TRUE(menu[i].enabled) << i;
    EXPECT_FALSE(menu[i].separator) << i;
    EXPECT_EQ(menu[i].data, u"") << i;
  }
}

TEST_F(LanguageFiles, ChoosingAnotherLanguageSwitchesAndStoresIt) {
  add("english.lng");
  add("deutsch.lng");
  ASSERT_TRUE(table_.reload_language(u"%app_path%/english.lng"));
  std::vector<MenuEntry> menu;
  EXPECT_TRUE(language_command(table_, u"Vantoro", u"Language#deutsch", menu, u"MenuElementCancel"));
  EXPECT_TRUE(menu.empty());
  EXPECT_EQ(table_.translate(u"who"), u"deutsch.lng");
  EXPECT_EQ(table_.language_path(), u"%app_path%/deutsch.lng");
  // The registry stores the name without its folder or extension.
  EXPECT_EQ(registry_language(), u"deutsch");
}

TEST_F(LanguageFiles, CommandsThatChangeNothingReturnFalseAndWriteNothing) {
  add("english.lng");
  add("deutsch.lng");
  add("sub/evil.lng");
  ASSERT_TRUE(table_.reload_language(u"%app_path%/english.lng"));
  // Each of these names the current file, names no file in the folder itself, or is not a language
  // entry; each returns false and leaves the table and registry as they were.
  for (const std::u16string command :
       {u"Language#english", u"Language#ENGLISH", u"Language#gone", u"Language#sub/evil", u"Language#../sub/evil",
        u"Language#", u"Languages", u"language#deutsch", u"Cancel"}) {
    std::vector<MenuEntry> menu;
    EXPECT_FALSE(language_command(table_, u"Vantoro", command, menu, u"MenuElementCancel")) << to_utf8(command);
    EXPECT_TRUE(menu.empty());
    EXPECT_EQ(table_.translate(u"who"), u"english.lng");
    EXPECT_EQ(registry_language(), u"<none>");
  }
}

}  // namespace
