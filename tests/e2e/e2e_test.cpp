// Runs the framework's test program (e2e_app.cpp) as a separate process on
// SDL's offscreen driver: scripted input, screenshots, and later launches
// handing their command lines to the running one.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/png_writer.h"
#include "support/test_paths.h"

namespace {

constexpr uint16_t kBackground = 0x2104;  // #202020
constexpr uint16_t kNormal = 0x001F;      // #0000FF
constexpr uint16_t kPressed = 0xF800;     // #FF0000

// A running test program with its standard output on a pipe.
class Program {
 public:
  explicit Program(const std::vector<std::string>& arguments) {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], 1);
      std::vector<char*> argv{const_cast<char*>(VANTORO_FIXTURE_APP)};
      for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
      argv.push_back(nullptr);
      execv(VANTORO_FIXTURE_APP, argv.data());
      _exit(127);
    }
    close(out[1]);
    out_ = out[0];
  }
  ~Program() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(out_);
  }

  // Reads until `text` has appeared or the time is up; true when it appeared.
  bool wait_for_output(const std::string& text, int seconds = 20) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (output_.find(text) == std::string::npos) {
      int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count());
      if (left <= 0) return false;
      pollfd fd{out_, POLLIN, 0};
      if (poll(&fd, 1, left) <= 0) return false;
      char buffer[512];
      ssize_t got = read(out_, buffer, sizeof buffer);
      if (got <= 0) return output_.find(text) != std::string::npos;
      output_.append(buffer, size_t(got));
    }
    return true;
  }

  // The exit status, once the program has ended by itself (-1 after the time-out).
  int wait(int seconds = 30) {
    wait_for_output("\x01never", seconds);  // drains the output until the pipe closes
    for (int i = 0; i < seconds * 10; ++i) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return -1;
  }

  const std::string& output() const { return output_; }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::string output_;
};

class E2eTest : public ::testing::Test {
 protected:
  E2eTest() {
    chmod(runtime_.path().c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", runtime_.path().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // In sanitizer builds: SDL's video driver leaves allocations made by
    // libraries it loads and unloads at run time, which no suppression can
    // name; the framework's own leaks are the unit tests' business.
    std::string asan = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
    setenv("ASAN_OPTIONS", (asan.empty() ? "" : asan + ":").append("detect_leaks=0").c_str(), 1);
  }

  std::string file(const std::string& name) const { return (work_ / name).string(); }

  TempDir runtime_;
  TempDir work_;
};

uint16_t pixel_at(const std::string& png, int32_t x, int32_t y) {
  std::optional<platform::Png565> image = platform::read_png_565(png);
  if (!image || x >= image->width || y >= image->height) return 0xDEAD;
  return image->pixels[size_t(y) * size_t(image->width) + size_t(x)];
}

TEST_F(E2eTest, ScriptedTapAndBoundKeyClickTheButtonAndTheScreenshotShowsThePress) {
  write_bytes(work_ / "input.txt",
              "frame_ms 40\n"
              "wait 3\n"
              "tap 70 50\n"
              "wait 2\n"
              "key Enter\n"
              "wait 2\n"
              "keydown Enter\n"
              "wait 2\n"
              "screenshot " + file("pressed.png") + "\n"
              "keyup Enter\n"
              "wait 2\n");
  Program program({"--size", "240x320", "--script", file("input.txt"), "--screenshot", file("final.png")});
  EXPECT_EQ(program.wait(), 0);
  EXPECT_EQ(program.output(), "click press\nclick press\nclick press\n");

  EXPECT_EQ(pixel_at(file("pressed.png"), 70, 50), kPressed);
  EXPECT_EQ(pixel_at(file("pressed.png"), 5, 5), kBackground);
  EXPECT_EQ(pixel_at(file("final.png"), 70, 50), kNormal);
  EXPECT_EQ(pixel_at(file("final.png"), 125, 50), kBackground) << "the button ends at x = 120";
  EXPECT_EQ(pixel_at(file("final.png"), 239, 319), kBackground);
}

TEST_F(E2eTest, LaterLaunchesHandOverTheirCommandLinesAndEnd) {
  Program first({"--size", "120x90", "autorun"});
  std::filesystem::path socket = runtime_.path() / "SkinnerClass_Vantoro.socket";
  for (int i = 0; i < 200 && !std::filesystem::exists(socket); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_TRUE(std::filesystem::exists(socket));

  struct Launch {
    std::vector<std::string> arguments;
    std::string heard;
  };
  const Launch launches[] = {
      {{"hello", "world"}, "command line: hello world\n"},
      {{}, "command line: \n"},
      {{"--size", "10x10", "quit"}, "command line: quit\n"},
  };
  for (const Launch& launch : launches) {
    Program later(launch.arguments);
    EXPECT_EQ(later.wait(), 0);
    EXPECT_EQ(later.output(), "") << "a later launch shows nothing of its own";
    EXPECT_TRUE(first.wait_for_output(launch.heard)) << first.output();
  }
  EXPECT_EQ(first.wait(), 0);
  EXPECT_EQ(first.output(), "command line: hello world\ncommand line: \ncommand line: quit\n");
}

}  // namespace
