/*
 * Checks the launcher's pieces in the order a start uses them: split_exec breaks an Exec line into
 * words, entry_command expands field codes and wraps terminal entries, find_program resolves a
 * name through PATH, and spawn_detached, launch_entry and run_program start processes. Started
 * children report back through files in a TempDir, which the tests poll for, and through
 * take_program_ends, matched by spawn_count. Environment changes go through ScopedEnv. /proc is
 * read directly to find a started shell and leftover zombie children.
 */
#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "support/environment_entry.h"
#include "support/scoped_env.h"
#include "platform/process_launcher.h"
#include "platform/program_identity.h"
#include "support/argv_recorder.h"
#include "support/test_paths.h"

namespace platform {
namespace {

using Args = std::vector<std::string>;

TEST(SplitExec, QuotingRules) {
  const struct {
    const char* exec;
    Args args;
  } cases[] = {
      {"prog a  b", {"prog", "a", "b"}},
      {"prog \"two words\" x", {"prog", "two words", "x"}},
      {R"(prog "a \"q\" \$HOME \` \\ \n")", {"prog", R"(a "q" $HOME ` \ \n)"}},
      {"prog 'single $(x)' it\\ s", {"prog", "single $(x)", "it s"}},
      {"prog \"\" end", {"prog", "", "end"}},
      {"  prog\t%U  ", {"prog", "%U"}},
  };
  for (const auto& c : cases) EXPECT_EQ(split_exec(c.exec), c.args) << c.exec;
  // An unterminated quote of either kind makes the whole line invalid instead of taking the rest
  // as one word.
  EXPECT_FALSE(split_exec("prog \"open"));
  EXPECT_FALSE(split_exec("prog 'open"));
}

TEST(EntryCommand, ExpandsFieldCodes) {
  DesktopEntry entry;
  entry.type = "Application";
  entry.name = u"My App";
  entry.icon = "my-icon";
  entry.file = "/apps/my.desktop";
  const Args two = {"/tmp/a b.txt", "/tmp/c"};
  const struct {
    const char* exec;
    Args files;
    Args expected;
  } cases[] = {
      {"prog %f", two, {"prog", "/tmp/a b.txt"}},
      {"prog %F", two, {"prog", "/tmp/a b.txt", "/tmp/c"}},
      {"prog %U end", {}, {"prog", "end"}},
      {"prog %u", {}, {"prog"}},
      {"prog %i %c %k", {}, {"prog", "--icon", "my-icon", "My App", "/apps/my.desktop"}},
      {"prog --name=%c 100%%", {}, {"prog", "--name=My App", "100%"}},
      {"prog %d %D %n %N %v %m %x", {}, {"prog"}},
      {"prog \"%f\"", two, {"prog", "/tmp/a b.txt"}},
      {"prog $(touch x) ;rm", {}, {"prog", "$(touch", "x)", ";rm"}},
  };
  // %f takes the first file and %F all; %u and %U with no files vanish, even as their own word; %i
  // becomes the two words --icon and the icon; %c is the name, %k the entry's file, %% a literal
  // percent; %d %D %n %N %v %m %x are dropped; a quoted %f still expands; shell syntax stays plain
  // words.
  for (const auto& c : cases) {
    entry.exec = c.exec;
    EXPECT_EQ(entry_command(entry, c.files), c.expected) << c.exec;
  }
  entry.exec = "";
  // An empty Exec gives no command at all.
  EXPECT_FALSE(entry_command(entry, {}));
  entry.icon.clear();
  entry.exec = "prog %i";
  // Without an icon, %i yields nothing, not a bare --icon.
  EXPECT_EQ(entry_command(entry, {}), Args{"prog"});
}

TEST(EntryCommand, TerminalEntriesRunInTheTerminal) {
  TempDir dir;
  // TERMINAL must name an executable file, so an empty file with owner permissions is enough.
  write_bytes(dir / "my-terminal", "");
  std::filesystem::permissions(dir / "my-terminal", std::filesystem::perms::owner_all);
  ScopedEnv terminal("TERMINAL", (dir / "my-terminal").c_str());
  DesktopEntry entry;
  entry.exec = "top -d 1";
  entry.terminal = true;
  // A terminal entry runs as the terminal, then -e, then the Exec words.
  EXPECT_EQ(entry_command(entry, {}), (Args{(dir / "my-terminal").string(), "-e", "top", "-d", "1"}));
}

TEST(FindProgram, SearchesPathButNeverTheCurrentFolder) {
  TempDir dir;
  write_bytes(dir / "bin/tool", "");
  write_bytes(dir / "bin/plain", "");
  std::filesystem::permissions(dir / "bin/tool", std::filesystem::perms::owner_all);
  // PATH here has two empty elements and a relative one, each of which could mean the current
  // folder; they are skipped and only the absolute bin folder is searched.
  ScopedEnv path("PATH", ("::relative:" + (dir / "bin").string()).c_str());
  EXPECT_EQ(find_program("tool"), (dir / "bin/tool").string());
  EXPECT_EQ(find_program("plain"), "");  // not executable
  // An absolute path to an executable comes back as it is.
  EXPECT_EQ(find_program((dir / "bin/tool").string()), (dir / "bin/tool").string());
  EXPECT_EQ(find_program("bin"), "");
  // An empty name finds nothing.
  EXPECT_EQ(find_program(""), "");
}

TEST(SpawnDetached, PassesArgumentsLiterallyWithoutAShell) {
  TempDir dir;
  const auto record = dir / "argv";
  ScopedEnv env("VANTORO_RECORD_ARGV", record.c_str());
  // Each argument would mean something to a shell: word splitting, command substitution,
  // backquotes, a separator, an empty word, a glob; the recorder writes down the argv it received.
  const Args argv = {recording_program(), "two words", "$(touch " + (dir / "x").string() + ")", "`id`", "a;b", "", "*"};
  ASSERT_TRUE(spawn_detached(argv, dir.path().string()));
  EXPECT_EQ(recorded_arguments(record), argv);
  // The file x not existing proves no shell ran the substitution.
  EXPECT_FALSE(std::filesystem::exists(dir / "x"));
  // A missing program reports failure instead of a started process, and an empty argv throws.
  EXPECT_FALSE(spawn_detached({"/nonexistent/program"}));
  EXPECT_THROW(spawn_detached({}), std::invalid_argument);
}

// Programs start in the folder their entry names, else in the user's home,
// never in whatever folder the launcher happens to run in.
TEST(SpawnDetached, StartsInTheGivenFolderElseInTheHomeFolder) {
  TempDir home;
  TempDir other;
  ScopedEnv home_env("HOME", home.path().c_str());
  const std::filesystem::path before = std::filesystem::current_path();
  // The test moves its own working folder to other, so a child that inherited it would print that
  // folder instead.
  std::filesystem::current_path(other.path());
  // Waits up to two seconds for the file, then 20 ms more, since it may exist before sh has
  // finished writing pwd into it.
  const auto written = [](const std::filesystem::path& file) {
    for (int i = 0; i < 200 && !std::filesystem::exists(file); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return read_bytes(file);
  };
  ASSERT_TRUE(spawn_detached({"sh", "-c", "pwd > " + (home / "home.txt").string()}));
  ASSERT_TRUE(spawn_detached({"sh", "-c", "pwd > " + (home / "path.txt").string()}, "/"));
  std::filesystem::current_path(before);
  EXPECT_EQ(written(home / "home.txt"), home.path().string() + "\n");
  EXPECT_EQ(written(home / "path.txt"), "/\n");
}

TEST(SpawnDetached, EndsAreToldWithTheStartAndTheStatus) {
  ASSERT_TRUE(spawn_detached({"sh", "-c", "exit 3"}));
  // spawn_count read right after a spawn identifies that start, which ProgramEnd.start carries
  // back.
  const uint64_t failing = spawn_count();
  ASSERT_TRUE(spawn_detached({"true"}));
  const uint64_t fine = spawn_count();
  std::vector<ProgramEnd> seen;
  // Polls for about two seconds, draining take_program_ends each time and ignoring the ends of
  // children started by other tests.
  for (int i = 0; i < 200 && seen.size() < 2; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    for (const ProgramEnd& end : take_program_ends())
      if (end.start == failing || end.start == fine) seen.push_back(end);
  }
  ASSERT_EQ(seen.size(), 2u);
  for (const ProgramEnd& end : seen) {
    // status is the exit code: 3 for the failing shell, 0 for true.
    EXPECT_EQ(end.status, end.start == failing ? 3 : 0);
    EXPECT_LT(end.ran_ms, 5000u);
  }
}

// A program started from an entry knows its entry, as GLib's launchers tell
// it, and its process is remembered with the entry.
TEST(LaunchEntry, TheChildKnowsItsEntryAndIsRemembered) {
  TempDir dir;
  const auto out = dir / "env";
  // The appended "; sleep 5" keeps the shell alive long enough for the /proc search below to find
  // it.
  const platform::DesktopEntry entry = environment_entry(dir.path(), "sleepy.desktop", out, "; sleep 5");
  // An inherited GIO_LAUNCHED_DESKTOP_FILE must be replaced, not passed on.
  ScopedEnv inherited("GIO_LAUNCHED_DESKTOP_FILE", "/elsewhere/parent.desktop");
  ASSERT_TRUE(launch_entry(entry, {}));
  for (int i = 0; i < 500 && !std::filesystem::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const std::string env = read_bytes(out);
  EXPECT_NE(env.find("GIO_LAUNCHED_DESKTOP_FILE=" + entry.file + "\n"), std::string::npos) << env;
  EXPECT_EQ(env.find("parent.desktop"), std::string::npos) << "the launcher's own value is replaced";
  // The shell is the started process: its pid leads back to the entry.
  pid_t shell = 0;
  // Finds the shell by its command line naming the ".part" file; a process that ends during the
  // scan just gives empty text.
  for (const auto& item : std::filesystem::directory_iterator("/proc")) {
    std::ifstream cmdline(item.path() / "cmdline");
    std::string text((std::istreambuf_iterator<char>(cmdline)), {});
    if (text.find(out.string() + ".part") != std::string::npos && text.starts_with("/bin/sh"))
      shell = static_cast<pid_t>(std::stol(item.path().filename().string()));
  }
  ASSERT_GT(shell, 0);
  // launched_desktop_file maps the started pid back to the entry's file.
  EXPECT_EQ(launched_desktop_file(shell), entry.file);
  kill(shell, SIGTERM);
}

// Children of this process that have ended but were not waited for.
int zombie_children() {
  // Reads /proc/<pid>/stat for every entry; non-process entries fail to open or do not match and
  // are skipped.
  int zombies = 0;
  DIR* proc = opendir("/proc");
  while (const dirent* item = readdir(proc)) {
    std::ifstream stat(std::string("/proc/") + item->d_name + "/stat");
    std::string text;
    if (!std::getline(stat, text)) continue;
    // The command name sits in parentheses and may itself hold spaces or ')', so the fields are
    // read after the last ')'.
    const size_t close = text.rfind(')');
    if (close == std::string::npos) continue;
    char state = 0;
    int parent = 0;
    // For "1234 (a b) Z 567 ..." this reads state 'Z' and parent 567, and counts it only when 567
    // is this process.
    if (sscanf(text.c_str() + close + 1, " %c %d", &state, &parent) == 2 && parent == getpid() && state == 'Z')
      ++zombies;
  }
  closedir(proc);
  return zombies;
}

TEST(SpawnDetached, LeavesNoZombiesAfterManyLaunches) {
  TempDir dir;
  ScopedEnv env("VANTORO_RECORD_ARGV", (dir / "argv").c_str());
  for (int i = 0; i < 100; ++i) ASSERT_TRUE(spawn_detached({recording_program()}));
  // Gives the launcher up to ten seconds to reap all 100 children.
  for (int tries = 0; tries < 1000 && zombie_children() > 0; ++tries)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(zombie_children(), 0);
}

TEST(RunProgram, FeedsInputAndCollectsOutputAndStatus) {
  std::string output;
  const std::string input(200000, 'x');  // more than a pipe holds at once
  // cat echoes 200000 bytes, more than a pipe holds, so input has to be written while output is
  // read, or both sides would block.
  EXPECT_EQ(run_program({"cat"}, input, output), 0);
  EXPECT_EQ(output, input);
  // The result is the program's exit status: false exits with 1.
  EXPECT_EQ(run_program({"false"}, "", output), 1);
  // A program that cannot start gives no status at all, unlike a program that exits non-zero.
  EXPECT_FALSE(run_program({"/nonexistent/program"}, "", output));
  // A program that reads nothing must not break the writer.
  EXPECT_EQ(run_program({"true"}, input, output), 0);
}

}  // namespace
}  // namespace platform
