// The lock on a real X server (Xvfb, no window manager): once locked, a
// program started afterwards neither covers the launcher for good nor
// receives what is typed.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "launcher_process.h"
#include "platform/process_launcher.h"
#include "platform/registry.h"
#include "support/run_program.h"
#include "support/xvfb_server.h"

namespace {

namespace fs = std::filesystem;

class X11LockTest : public ProgramFixture {
 protected:
  X11LockTest() {
    xdg_.set_env("DISPLAY", server_.display_name().c_str());
    xdg_.set_env("SDL_VIDEODRIVER", "x11");
  }
  // An xterm at the top-left corner that writes the first line typed into
  // it to `file`; returns once its window is up and was given the focus, as
  // a window manager gives it to a new window.
  pid_t start_reader(const fs::path& file) {
    const std::string xterm = platform::find_program("xterm");
    EXPECT_FALSE(xterm.empty()) << "xterm is not installed (scripts/install-deps.sh installs it)";
    const std::string title = "reader-" + file.filename().string();
    const pid_t pid = fork();
    if (pid == 0) {
      execl(xterm.c_str(), "xterm", "-T", title.c_str(), "-geometry", "30x5+0+0", "-e", "sh", "-c",
            ("read line; echo \"$line\" > " + file.string()).c_str(), nullptr);
      _exit(127);
    }
    const ProgramRun found = xdotool({"search", "--sync", "--onlyvisible", "--name", title});
    EXPECT_EQ(found.status, 0) << found.err;
    xdotool({"windowfocus", found.out.substr(0, found.out.find('\n'))});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return pid;
  }
  ProgramRun xdotool(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), platform::find_program("xdotool"));
    return run_program(arguments, RunOptions{"", {"DISPLAY=" + server_.display_name()}});
  }
  void type_line(const std::string& text) {
    xdotool({"type", "--delay", "20", text});
    xdotool({"key", "Return"});
  }

  XvfbServer server_{"640x480x24"};
};

TEST_F(X11LockTest, ProgramStartedWhileLockedGetsNoTypedKeys) {
  make_app();
  write_dword(u"HKEY_CURRENT_USER\\Software\\ORBA", u"Log", 1);
  LauncherProcess launcher = launch({"--size", "240x320"});
  ASSERT_TRUE(eventually([&] { return log_text().find(u" WinMain splash 4") != std::u16string::npos; }))
      << launcher.output();

  // Unlocked, a new window takes what is typed: the test can see typing.
  const fs::path first = work_.path() / "first.txt";
  const pid_t first_reader = start_reader(first);
  type_line("unlocked");
  EXPECT_TRUE(eventually([&] { return fs::exists(first) && read_bytes(first) == "unlocked\n"; }, 5000));
  waitpid(first_reader, nullptr, 0);

  const std::string power = std::string(VANTORO_BINARY_DIR) + "/bin/vantoro-power";
  ASSERT_EQ(run_program({power, "unattended"}).status, 0);
  ASSERT_TRUE(eventually([&] { return log_text().find(u"lock(true)") != std::u16string::npos; }, 3000));

  const fs::path second = work_.path() / "second.txt";
  const pid_t second_reader = start_reader(second);
  type_line("locked");
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  EXPECT_FALSE(fs::exists(second)) << "the new window received the keys typed while locked";
  kill(second_reader, SIGTERM);
  waitpid(second_reader, nullptr, 0);
  EXPECT_EQ(launcher.stop(), 0);
}

}  // namespace
