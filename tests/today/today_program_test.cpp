// The vantoro-today program on SDL's offscreen driver, showing the library
// built with the program through its registry key (with path macros): its
// screenshot shows the counters written to the registry.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/registry.h"
#include "platform/png_writer.h"
#include "support/scoped_registry.h"
#include "support/xdg_fixture.h"
#include "today/today_item.h"
#include "today_fixture.h"

extern char** environ;

namespace {

// The exit status of the program, or -1 when it did not end within the time.
int run_program(std::vector<std::string> arguments, std::chrono::seconds limit = std::chrono::seconds(30)) {
  arguments.insert(arguments.begin(), VANTORO_TODAY_HOST);
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, VANTORO_TODAY_HOST, nullptr, nullptr, argv.data(), environ) != 0) return -1;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int red_pixels(const platform::Png565& picture, int32_t rows) {
  int count = 0;
  for (int32_t y = 0; y < std::min(rows, picture.height); ++y) {
    for (int32_t x = 0; x < picture.width; ++x) {
      const uint16_t pixel = picture.pixels[size_t(y) * size_t(picture.width) + size_t(x)];
      if ((pixel >> 11) >= 24 && ((pixel >> 5) & 63) < 32 && (pixel & 31) < 16) ++count;
    }
  }
  return count;
}

TEST(TodayProgramTest, TheScreenshotShowsTheCountersOfTheRegistry) {
  XdgFixture xdg;
  ScopedRegistry registry;
  xdg.set_env("VANTORO_REGISTRY", registry.path().c_str());
  xdg.set_env("SDL_VIDEODRIVER", "offscreen");
  // In sanitizer builds: SDL's video driver leaves allocations made by the
  // libraries it loads and unloads at run time; the leaks of our own code
  // are the in-process tests' business.
  const char* asan = std::getenv("ASAN_OPTIONS");
  xdg.set_env("ASAN_OPTIONS", ((asan && *asan ? std::string(asan) + ":" : std::string()) + "detect_leaks=0").c_str());
  // The host lives in the tools folder beside the application folder.
  write_string(TODAY_ITEMS_KEY u"Vantoro", u"DLL", u"%program_files%/vantoro/VantoroToday.so");
  write_dword(TODAY_ITEMS_KEY u"Vantoro", u"Enabled", 1);

  struct Case {
    const char* what;
    Counters counters;
    bool badges;
  };
  const Case cases[] = {{"nothing unread", {}, false}, {"messages and calls", {3, 0, 0, 12}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write_counters(c.counters);
    const std::string shot = (xdg.root() / "today.png").string();
    ASSERT_EQ(run_program({"--size", "480x200", "--screenshot", shot}), 0);
    auto picture = platform::read_png_565(shot);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 480);
    EXPECT_EQ(picture->height, 200);
    // The item is at the top; below it only the background.
    EXPECT_EQ(red_pixels(*picture, 72) > 0, c.badges);
    EXPECT_EQ(red_pixels(*picture, 200), red_pixels(*picture, 72));
  }
}

}  // namespace
