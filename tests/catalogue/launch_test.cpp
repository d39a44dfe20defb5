// Starting programs: the arguments a started program receives, the system
// program names, the install-folder look-up and the file facts.
#include <gtest/gtest.h>

#include "support/scoped_env.h"
#include "catalogue/command_line.h"
#include "catalogue/launch.h"
#include "base/paths.h"
#include "platform/registry.h"
#include "catalogue/system_programs.h"
#include "base/utf.h"
#include "catalogue/launcher_install.h"
#include "support/argv_recorder.h"
#include "support/scoped_registry.h"
#include "support/test_paths.h"

namespace {

using Args = std::vector<std::string>;

// Backslashes are literal unless they precede a quote. Two before a quote give one backslash, and
// the quote still opens or closes. Three give one backslash and a literal quote. A doubled quote
// inside quotes is a literal quote. Shell syntax such as $( and ; is split on blanks like any
// other text, and an empty line yields no arguments.
TEST(CommandLine, SplitsLikeTheOriginalPlatform) {
  const struct {
    const char16_t* line;
    std::vector<std::u16string> args;
  } cases[] = {
      {u"-service \"SMS\"", {u"-service", u"SMS"}},
      {u"  a\tb  ", {u"a", u"b"}},
      {u"\"two words\" x\"y z\"", {u"two words", u"xy z"}},
      {u"\"\" end", {u"", u"end"}},
      {u"a\\\\b \\\"q\\\" c\\\\\\\"d", {u"a\\\\b", u"\"q\"", u"c\\\"d"}},
      {u"\"x\\\\\" y", {u"x\\", u"y"}},
      {u"\"in \"\"quotes\"\"\"", {u"in \"quotes\""}},
      {u"$(touch x) ;rm", {u"$(touch", u"x)", u";rm"}},
      {u"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(split_command_line(c.line), c.args) << to_utf8(c.line);
  // quote_argument must round-trip: splitting its output yields exactly the one argument,
  // including an empty one and trailing backslashes.
  for (const char16_t* arg : {u"plain", u"two words", u"", u"q\"uote", u"back\\", u"back\\\"q", u"\\\\server\\x y"})
    EXPECT_EQ(split_command_line(quote_argument(arg)), std::vector<std::u16string>{arg}) << to_utf8(arg);
}

// The folder match ignores case and accepts both separator styles. Unknown names, and the same
// name outside the %windows% folder, come back unchanged.
TEST(SystemPrograms, OriginalNamesBecomeSystemPrograms) {
  const struct {
    const char16_t* file;
    const char16_t* expected;
  } cases[] = {
      {u"%windows%/Tmail.exe", u"%windows%/vantoro-messaging"},
      {u"%windows%/poutlook.exe", u"%windows%/vantoro-tasks"},
      {u"%windows%/cprog.exe", u"%windows%/vantoro-phone"},
      {u"%windows%/ctlpnl.exe", u"%windows%/vantoro-control-panel"},
      {u"\\Windows\\unload.exe", u"%windows%/vantoro-uninstall"},
      {u"/WINDOWS/CPROG.EXE", u"%windows%/vantoro-phone"},
      {u"%windows%/other.exe", u"%windows%/other.exe"},
      {u"/usr/bin/cprog.exe", u"/usr/bin/cprog.exe"},
  };
  for (const auto& c : cases) EXPECT_EQ(system_program_path(c.file), c.expected) << to_utf8(c.file);
}

// Each test gets a temporary folder, an environment variable that tells the recording program
// where to log its argv, and a scoped registry.
class LaunchTest : public ::testing::Test {
 protected:
  LaunchTest() : record_(dir_ / "argv"), env_("VANTORO_RECORD_ARGV", record_.c_str()) {}
  std::optional<Args> recorded() { return recorded_arguments(record_); }
  std::u16string path(const std::string& name) { return from_utf8((dir_ / name).string()); }

  // dir_ is declared before record_ and env_, so it is built before the initialiser list derives
  // record_ from it; declaring it below them would use it unconstructed.
  TempDir dir_;
  std::filesystem::path record_;
  ScopedEnv env_;
  ScopedRegistry registry_;
};

TEST_F(LaunchTest, ProgramGetsTheParametersSplitAndNothingGoesThroughAShell) {
  const std::string program = recording_program();
  const std::string marker = (dir_ / "x").string();
  // Had any of this gone through a shell, $(touch ...) would have created marker. The recorded
  // argv and the marker's absence show the parameters were split and passed directly.
  ASSERT_TRUE(execute_file(from_utf8(program), u"-service \"SMS\" \"two words\" $(touch " + from_utf8(marker) + u") `id`"));
  EXPECT_EQ(recorded(), (Args{program, "-service", "SMS", "two words", "$(touch", marker + ")", "`id`"}));
  EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST_F(LaunchTest, DesktopEntryStartsByItsExecLine) {
  // %c becomes the entry's Name, %F takes each file from the parameters, and %k adds the path of
  // the desktop file itself, as the expected argv shows.
  write_bytes(dir_ / "app.desktop", "[Desktop Entry]\nType=Application\nName=My App\nExec=" + recording_program() +
                                        " --name=%c \"quoted arg\" %F %k\n");
  ASSERT_TRUE(execute_file(path("app.desktop"), u"/tmp/one \"/tmp/two words\""));
  EXPECT_EQ(recorded(), (Args{recording_program(), "--name=My App", "quoted arg", "/tmp/one", "/tmp/two words",
                              (dir_ / "app.desktop").string()}));
  // An Exec line with an unclosed quote cannot be split, so starting fails.
  write_bytes(dir_ / "broken.desktop", "[Desktop Entry]\nType=Application\nName=x\nExec=\"open\n");
  EXPECT_FALSE(execute_file(path("broken.desktop"), u""));
}

TEST_F(LaunchTest, ShortcutStartsItsTargetWithBothArgumentLists) {
  // The shortcut's own arguments come first, then those passed to execute_file.
  write_bytes(dir_ / "app.lnk", "20#\"" + recording_program() + "\" -a \"b c\"");
  ASSERT_TRUE(execute_file(path("app.lnk"), u"d"));
  EXPECT_EQ(recorded(), (Args{recording_program(), "-a", "b c", "d"}));
}

TEST_F(LaunchTest, SystemProgramsRunFromTheSystemFolder) {
  // With the app path at app/Vantoro, system programs are looked up in the sibling app/system
  // folder, where the symlink puts the recorder under the phone program's name.
  set_app_path_for_testing(path("app/Vantoro"));
  std::filesystem::create_directories(dir_ / "app/system");
  std::filesystem::create_symlink(recording_program(), dir_ / "app/system/vantoro-phone");
  ASSERT_TRUE(execute_file(u"%windows%/cprog.exe", u""));
  // argv[0] is the link's own path, not the recorder it points to.
  EXPECT_EQ(recorded(), (Args{(dir_ / "app/system/vantoro-phone").string()}));
  EXPECT_FALSE(execute_file(u"%windows%/poutlook.exe", u"tasks"));  // not there
  EXPECT_FALSE(execute_file(path("missing"), u""));
  EXPECT_FALSE(execute_file(u"", u""));
}

TEST_F(LaunchTest, FindInstallDir) {
  // find_install_dir clears out when the key or its InstallDir is missing or empty. With a folder
  // set, it fills out with the folder, a backslash and the file name even when that file is
  // absent, and it returns true only once something of that name exists.
  const std::u16string key = u"HKEY_LOCAL_MACHINE\\Software\\Apps\\";
  std::u16string out = u"stale";
  EXPECT_FALSE(find_install_dir(u"ORBA Nothing", u"x.exe", out));
  EXPECT_EQ(out, u"");
  write_string(key + u"ORBA Empty", u"InstallDir", u"");
  EXPECT_FALSE(find_install_dir(u"ORBA Empty", u"x.exe", out));
  EXPECT_EQ(out, u"");
  write_string(key + u"ORBA App", u"InstallDir", path("install"));
  EXPECT_FALSE(find_install_dir(u"ORBA App", u"App.exe", out));
  EXPECT_EQ(out, path("install") + u"\\App.exe");
  write_bytes(dir_ / "install/App.exe", "");
  EXPECT_TRUE(find_install_dir(u"ORBA App", u"App.exe", out));
  std::filesystem::create_directories(dir_ / "install/Folder.exe");
  EXPECT_TRUE(find_install_dir(u"ORBA App", u"Folder.exe", out));  // a folder of that name counts
}

// record_launcher_install_dir writes the running launcher's folder. It keeps an earlier recorded
// folder while the launcher program is still found there, and removing first/vantoro lets second
// replace it.
TEST_F(LaunchTest, TheLauncherRecordsItsFolderUnlessAnotherInstallationIsThere) {
  const std::u16string key = std::u16string(u"HKEY_LOCAL_MACHINE\\Software\\Apps\\") + kLauncherAppKey;
  std::u16string recorded;
  for (const char* folder : {"first", "second"}) write_bytes(dir_ / folder / "vantoro", "");
  set_app_path_for_testing(path("first/vantoro"));
  record_launcher_install_dir();
  ASSERT_TRUE(find_install_dir(kLauncherAppKey, kLauncherProgram, recorded));
  EXPECT_EQ(recorded, path("first") + u"\\vantoro");
  set_app_path_for_testing(path("second/vantoro"));
  record_launcher_install_dir();
  EXPECT_TRUE(read_string(key, u"InstallDir", recorded));
  EXPECT_EQ(recorded, path("first")) << "the first is still there";
  std::filesystem::remove(dir_ / "first/vantoro");
  record_launcher_install_dir();
  EXPECT_TRUE(read_string(key, u"InstallDir", recorded));
  EXPECT_EQ(recorded, path("second"));
  set_app_path_for_testing(get_app_path());
}

// File facts map to attribute flags: a plain writable file has only the archive flag, a leading
// dot adds hidden, and missing write permission adds read-only.
TEST_F(LaunchTest, FileInfo) {
  write_bytes(dir_ / "file.txt", "12345");
  write_bytes(dir_ / ".hidden", "");
  std::filesystem::permissions(dir_ / ".hidden", std::filesystem::perms::owner_read);
  const FileInfo file = file_info(path("file.txt"));
  EXPECT_EQ(file.path, path("file.txt"));
  EXPECT_EQ(file.attributes, kAttributeArchive);
  EXPECT_EQ(file.last_error, 0u);
  EXPECT_EQ(file.size, 5u);
  // The year checks show only that both times were filled from the file.
  EXPECT_GE(file.modified.local().year, 2024);
  EXPECT_GE(file.created.local().year, 2024);
  EXPECT_EQ(file_info(path("") + u"/").attributes, kAttributeDirectory);  // one trailing separator is dropped
  EXPECT_EQ(file_info(path(".hidden")).attributes, kAttributeArchive | kAttributeHidden | kAttributeReadOnly);
  const FileInfo missing = file_info(path("missing"));
  // A missing file reports the not-found value as its attributes and a file-not-found error; a
  // path below a regular file reports path-not-found instead.
  EXPECT_EQ(missing.attributes, kFileNotFound);
  EXPECT_EQ(missing.last_error, kErrorFileNotFound);
  EXPECT_EQ(file_info(path("file.txt/below")).last_error, kErrorPathNotFound);
}

}  // namespace
