/*
 * Tests expand_path and get_app_path. The fixture fixes the app path, points HOME at a temporary
 * folder and leaves XDG_CONFIG_HOME and XDG_DATA_HOME unset, so the user folders derive from HOME.
 * The cases cover which macros expand and where they may stand, the turning of backslashes into
 * slashes, and how the user folders follow the environment and user-dirs.dirs on each call.
 */
#include "base/paths.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/scoped_env.h"
#include "base/utf.h"
#include "support/test_paths.h"

namespace {


class Paths : public testing::Test {
 protected:
  void SetUp() override { set_app_path_for_testing(u"/opt/apps/vantoro/vantoro"); }
  void TearDown() override { set_app_path_for_testing(get_app_path()); }

  TempDir home;
  ScopedEnv home_env{"HOME", home.path().c_str()};
  // Passed nullptr so that %startup% and %programs% fall back to folders under HOME.
  ScopedEnv config_env{"XDG_CONFIG_HOME", nullptr};
  ScopedEnv data_env{"XDG_DATA_HOME", nullptr};
};

TEST_F(Paths, MacrosOnlyAtTheStartAndSlashesEverywhere) {
  // A macro expands only at the very start, only in lower case and only with both percent signs.
  // Every backslash becomes a slash, but "..", and doubled separators are kept as they are.
  // %windows% maps to "system" under the app folder, and %program_files% maps to the folder above
  // the app folder, /opt/apps.
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"%app_path%/tasks.ini", u"/opt/apps/vantoro/tasks.ini"},
      {u"%app_path%\\tasks.ini", u"/opt/apps/vantoro/tasks.ini"},
      {u"%app_full_name%", u"/opt/apps/vantoro/vantoro"},
      {u"%app_name%.txt", u"vantoro.txt"},
      {u"%windows%", u"/opt/apps/vantoro/system"},
      {u"%windows%\\a/b", u"/opt/apps/vantoro/system/a/b"},
      {u"%program_files%/ORBA/Vantoro/skins/bin/today.skin", u"/opt/apps/ORBA/Vantoro/skins/bin/today.skin"},
      {u"x%windows%/y", u"x%windows%/y"},
      {u"x%windows%\\y", u"x%windows%/y"},
      {u"%APP_PATH%/x", u"%APP_PATH%/x"},
      {u"%app_path", u"%app_path"},
      {u"%app_path%/../a//b\\\\c", u"/opt/apps/vantoro/../a//b//c"},
      {u"%app_path%%windows%", u"/opt/apps/vantoro%windows%"},
      {u"", u""},
  };
  // Compared as UTF-8 so that a failure prints readable paths.
  for (const auto& [name, expanded] : cases) EXPECT_EQ(to_utf8(expand_path(name)), to_utf8(expanded)) << to_utf8(name);
}

TEST_F(Paths, UserFoldersFollowTheEnvironmentOnEveryExpansion) {
  const std::u16string h = from_utf8(home.path().string());
  EXPECT_EQ(expand_path(u"%startup%/a.desktop"), h + u"/.config/autostart/a.desktop");
  EXPECT_EQ(expand_path(u"%programs%"), h + u"/.local/share/applications");
  EXPECT_EQ(expand_path(u"%start_menu%/x"), h + u"/.local/share/applications/x");
  EXPECT_EQ(expand_path(u"%my_documents%"), h + u"/Documents");

  // Setting XDG_CONFIG_HOME moves %startup% under it. A relative XDG_DATA_HOME is ignored, and
  // %programs% keeps its default under HOME.
  config_env.set((home / "cfg").c_str());
  data_env.set("relative/ignored");
  EXPECT_EQ(expand_path(u"%startup%"), h + u"/cfg/autostart");
  EXPECT_EQ(expand_path(u"%programs%"), h + u"/.local/share/applications");

  // %my_documents% comes from user-dirs.dirs in the config folder, which is read again on each
  // expansion. $HOME is replaced and escaped quotes are unescaped; an absolute path is taken as
  // written.
  write_bytes(home / "cfg/user-dirs.dirs",
              "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
              "XDG_DOCUMENTS_DIR=\"$HOME/My \\\"Docs\\\"\"\n");
  EXPECT_EQ(expand_path(u"%my_documents%/a"), h + u"/My \"Docs\"/a");
  write_bytes(home / "cfg/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"/srv/docs\"\n");
  EXPECT_EQ(expand_path(u"%my_documents%"), u"/srv/docs");
}

TEST_F(Paths, ModuleFactsSplitAtTheLastSeparatorOfEitherKind) {
  // The app path is split at its last separator of either kind, so the name is everything after
  // the final slash or backslash.
  set_app_path_for_testing(u"C:\\Program Files/ORBA\\Vantoro.exe");
  EXPECT_EQ(expand_path(u"%app_name%"), u"Vantoro.exe");
  EXPECT_EQ(expand_path(u"%app_path%"), u"C:\\Program Files/ORBA");  // expansions are kept as they are
  set_app_path_for_testing(u"vantoro");
  EXPECT_EQ(expand_path(u"%app_name%"), u"vantoro");
  // With no separator the folder part is empty, so "%app_path%/x" becomes "/x".
  EXPECT_EQ(expand_path(u"%app_path%/x"), u"/x");
}

TEST(AppPath, IsTheRunningProgram) {
  // On Linux, /proc/self/exe is a link to the running executable.
  EXPECT_EQ(to_utf8(get_app_path()), std::filesystem::read_symlink("/proc/self/exe").string());
}

}  // namespace
