// The launcher program run by a test: an application folder of the test's
// own (the program linked in, the fixture skins and languages), a private
// desktop and registry, SDL's offscreen driver, and the program's output.
#pragma once
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/scoped_registry.h"
#include "support/xdg_fixture.h"

class LauncherProcess {
 public:
  // Runs in `folder` when one is given.
  LauncherProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                  const std::filesystem::path& folder = {});
  ~LauncherProcess();
  LauncherProcess(const LauncherProcess&) = delete;
  LauncherProcess& operator=(const LauncherProcess&) = delete;

  // The exit status once the program has ended by itself; -1 after the time-out.
  int wait(int seconds = 30);
  // Asks the program to end (SIGTERM, or the signal given) and waits.
  int stop(int signal_number = SIGTERM);
  bool running();
  pid_t pid() const { return pid_; }
  const std::string& output() const { return output_; }

 private:
  void drain(int timeout_ms);

  pid_t pid_ = -1;
  int out_ = -1;
  std::string output_;
};

class ProgramFixture : public ::testing::Test {
 protected:
  ProgramFixture();

  // The application folder: with_system links the built system programs
  // and applets in.
  void make_app(bool with_system = false, bool with_russian = false);
  LauncherProcess launch(const std::vector<std::string>& arguments, const std::filesystem::path& folder = {});
  // Runs a script to its end at 240x320 and returns the exit status.
  int run_script(const std::string& script, const std::vector<std::string>& extra = {});
  std::string file(const std::string& name) const { return (work_ / name).string(); }
  std::filesystem::path app() const { return xdg_.root() / "app"; }
  // The launcher's log so far (empty when none).
  std::u16string log_text() const;
  void add_program(const std::string& file, const std::string& name, const std::string& exec);
  std::u16string tasks_ini() const;

  XdgFixture xdg_;
  ScopedRegistry registry_;
  TempDir work_;
  std::string last_output_;
};

// Places on the fixture skin at 240x320 (see fixtures/skins/default.skinsrc).
constexpr int32_t kFirstRowWithoutFavourites = 24 + 40 + 16 + 16;  // icons of the first section after it
constexpr int32_t kFirstRowWithFavourites = 24 + 40 + 16;
constexpr int32_t kIconX = 31;
constexpr uint16_t kLockPanel = 0x6000;  // #600000
constexpr uint16_t kMenuRow = 0x0500;    // #00A000, a menu entry's background
// Menu entries: a panel from y 120 with a 20 px caption, rows of 30.
inline int32_t menu_entry_y(int32_t entry) { return 140 + entry * 30 + 15; }
// Script lines that open the item menu of the first icon of the row at `y`,
// and that tap a menu entry.
inline std::string hold_icon(int32_t y) {
  return "hold " + std::to_string(kIconX) + " " + std::to_string(y + 30) + " 15\nwait 3\n";
}
inline std::string tap_entry(int32_t entry) {
  return "tap 120 " + std::to_string(menu_entry_y(entry)) + "\nwait 5\n";
}

uint16_t pixel_at(const std::string& png, int32_t x, int32_t y);
// Waits until `done` or the time is up; true when done.
bool eventually(const std::function<bool()>& done, int milliseconds = 10000);
