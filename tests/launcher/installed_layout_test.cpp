// The installed layout: the program in <prefix>/bin, its resources in
// <prefix>/share/vantoro with the user's own folder layered over them, the
// system programs in <prefix>/lib/vantoro/system; and a first start of an
// installed launcher by a user who has nothing of it yet.
#include <gtest/gtest.h>

#include <filesystem>

#include "launcher_process.h"
#include "base/file.h"
#include "base/paths.h"
#include "base/utf.h"
#include "catalogue/launcher_install.h"
#include "platform/registry.h"

namespace {

namespace fs = std::filesystem;

// The fixture fakes an installed program: a prefix under the temporary root whose share/vantoro
// holds skins/bin and english.lng, XDG_DATA_HOME at <root>/data, and the app path at
// <prefix>/bin/vantoro. The resources are made before the app path is set, because the layout is
// found when the path is set. The destructor hands get_app_path() back to
// set_app_path_for_testing.
class InstalledLayout : public ::testing::Test {
 protected:
  InstalledLayout() {
    fs::create_directories(resources() / "skins/bin");
    write_bytes(resources() / "english.lng", "Exit=Exit\n");
    // The user layer, user() below, is XDG_DATA_HOME/vantoro, so this must point at <root>/data
    // for those paths to match.
    xdg_.set_env("XDG_DATA_HOME", (xdg_.root() / "data").c_str());
    set_app_path_for_testing(from_utf8((prefix() / "bin/vantoro").string()));
  }
  ~InstalledLayout() override { set_app_path_for_testing(get_app_path()); }

  fs::path prefix() const { return xdg_.root() / "usr"; }
  fs::path resources() const { return prefix() / "share/vantoro"; }
  fs::path user() const { return xdg_.root() / "data/vantoro"; }
  // Converts the UTF-16 expansion to UTF-8 so it compares directly with fs::path::string().
  std::string expanded(const char16_t* name) const { return to_utf8(expand_path(name)); }

  XdgFixture xdg_;
};

TEST_F(InstalledLayout, ReadsFallBackToTheResourcesAndWritesGoToTheUsersFolder) {
  EXPECT_EQ(expanded(u"%app_path%/english.lng"), (resources() / "english.lng").string());
  // A name found in neither layer resolves to the user's folder, where a later write would land.
  EXPECT_EQ(expanded(u"%app_path%/skins/bin/default.skin"), (user() / "skins/bin/default.skin").string())
      << "missing everywhere: the user's";
  // A backslash separator resolves the same way as a slash.
  EXPECT_EQ(expanded(u"%app_path%\\tasks.ini"), (user() / "tasks.ini").string());
  EXPECT_TRUE(fs::is_directory(user())) << "made for the files to come";
  // Only the owner bits may be set on the new user folder: masked with perms::all it must equal
  // 0700.
  EXPECT_EQ(fs::status(user()).permissions() & fs::perms::all, fs::perms::owner_all);
  write_bytes(user() / "english.lng", "Exit=Leave\n");
  // The same name now resolves to the user's copy, ahead of the installed one.
  EXPECT_EQ(expanded(u"%app_path%/english.lng"), (user() / "english.lng").string()) << "the user's own file wins";
  // A folder that exists only in the resources resolves there, so listing it finds the installed
  // skins.
  EXPECT_EQ(expanded(u"%app_path%/skins/bin"), (resources() / "skins/bin").string());
  EXPECT_EQ(expanded(u"%app_path%"), resources().string()) << "listings of the folder find the resources";
  // The layers are searched in this order: the user's folder first, then the resources.
  EXPECT_EQ(app_folder_layers(), (std::vector<std::u16string>{from_utf8(user().string()),
                                                               from_utf8(resources().string())}));
}

TEST_F(InstalledLayout, ProgramFoldersBelowThePrefix) {
  // %windows% maps to lib/vantoro/system and %program_files%/vantoro to lib/vantoro, both below
  // the prefix and not beside the program.
  EXPECT_EQ(expanded(u"%windows%/vantoro-control-panel"), (prefix() / "lib/vantoro/system/vantoro-control-panel").string());
  EXPECT_EQ(expanded(u"%program_files%/vantoro/VantoroToday.so"), (prefix() / "lib/vantoro/VantoroToday.so").string());
  EXPECT_EQ(expanded(u"%app_full_name%"), (prefix() / "bin/vantoro").string());
  // The system programs and the plug-in find the same layout from their folders.
  for (const char* module : {"lib/vantoro/system/vantoro-phone", "lib/vantoro/VantoroToday.so"}) {
    // Each module lives two or three levels below the prefix, yet the expansions must still find
    // <prefix>/share/vantoro.
    set_app_path_for_testing(from_utf8((prefix() / module).string()));
    EXPECT_EQ(expanded(u"%app_path%/english.lng"), (resources() / "english.lng").string()) << module;
    EXPECT_EQ(expanded(u"%windows%"), (prefix() / "lib/vantoro/system").string()) << module;
  }
}

TEST_F(InstalledLayout, WithoutInstalledResourcesTheLayoutIsPortable) {
  fs::remove_all(prefix() / "share");
  // The app path is set again only to make the layout be found anew after share was removed; with
  // no resources everything resolves beside the program in bin.
  set_app_path_for_testing(from_utf8((prefix() / "bin/vantoro").string()));  // the layout is found once
  EXPECT_EQ(expanded(u"%app_path%/tasks.ini"), (prefix() / "bin/tasks.ini").string());
  EXPECT_EQ(expanded(u"%windows%"), (prefix() / "bin/system").string());
  EXPECT_EQ(app_folder_layers(), (std::vector<std::u16string>{from_utf8((prefix() / "bin").string())}));
}

using InstalledProgram = ProgramFixture;

// Runs the real launcher from a hand-built prefix, for a user whose data folder does not exist
// yet.
TEST_F(InstalledProgram, FirstStartOfAUserWorksFromTheInstalledFiles) {
  const fs::path prefix = xdg_.root() / "usr";
  const fs::path shared = prefix / "share/vantoro";
  fs::create_directories(prefix / "bin");
  fs::create_directories(prefix / "lib/vantoro/system");
  fs::create_directories(shared);
  std::error_code error;
  // The error_code overload does not throw; when a hard link cannot be made, the program is copied
  // instead.
  fs::create_hard_link(VANTORO_LAUNCHER, prefix / "bin/vantoro", error);
  if (error) fs::copy_file(VANTORO_LAUNCHER, prefix / "bin/vantoro");
  fs::copy(fs::path(VANTORO_FIXTURE_APP) / "skins", shared / "skins", fs::copy_options::recursive);
  fs::copy_file(fs::path(VANTORO_FIXTURE_APP) / "english.lng", shared / "english.lng");
  fs::permissions(shared, fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
  add_program("plain.desktop", "Plain", "true");

  write_bytes(work_ / "script.txt", "wait 12\nhold 31 126 15\nwait 3\ntap 120 185\nwait 5\n");
  LauncherProcess launcher(prefix / "bin/vantoro", {"--size", "240x320", "--script", file("script.txt")});
  EXPECT_EQ(launcher.wait(), 0) << launcher.output();
  const fs::path user = xdg_.data_home() / "vantoro";
  EXPECT_TRUE(fs::exists(user / "icons_cache.db"));
  const std::optional<std::u16string> favourites = read_text(from_utf8((user / "tasks.ini").string()));
  ASSERT_TRUE(favourites);
  EXPECT_NE(favourites->find(u"plain.desktop"), std::u16string::npos);
  // Exactly the two copied entries, skins and english.lng, may remain in the resources.
  EXPECT_EQ(std::distance(fs::directory_iterator(shared), fs::directory_iterator()), 2) << "nothing written there";
  std::u16string launcher_folder;
  EXPECT_TRUE(read_string(std::u16string(u"HKEY_LOCAL_MACHINE\\Software\\Apps\\") + kLauncherAppKey, u"InstallDir",
                          launcher_folder));
  // The registry's InstallDir for the launcher key must be the program's own bin folder.
  EXPECT_EQ(launcher_folder, from_utf8((prefix / "bin").string())) << "where the Today item looks for the launcher";
  fs::permissions(shared, fs::perms::owner_all, fs::perm_options::replace);
}

}  // namespace
