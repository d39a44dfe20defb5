/*
 * Runs the built launcher as a child process for the end-to-end tests and collects its output.
 * LauncherProcess forks and execs the program with stdout and stderr on one pipe; drain reads that
 * pipe in steps, called from running and wait, until wait reaps the child, and the destructor
 * kills and reaps a child that was not reaped. ProgramFixture gives each test a private runtime
 * folder, SDL's offscreen driver without a display, its own registry file and leak checks turned
 * off. make_app builds the application folder that launch and run_script start the program from.
 */
#include "launcher_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "base/file.h"
#include "platform/png_writer.h"
#include "base/utf.h"

namespace fs = std::filesystem;

LauncherProcess::LauncherProcess(const fs::path& program, const std::vector<std::string>& arguments,
                                 const fs::path& folder) {
  int out[2];
  // O_CLOEXEC closes both pipe ends in the child at execv; the dup2 copies on 1 and 2 do not carry
  // the flag and stay open.
  if (pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  pid_ = fork();
  if (pid_ == 0) {
    dup2(out[1], 1);
    dup2(out[1], 2);
    // Exit codes 126 (the folder could not be entered) and 127 (execv failed) come back through
    // wait() as the status.
    if (!folder.empty() && chdir(folder.c_str()) != 0) _exit(126);
    // argv[0] is the program path; the const_cast only satisfies execv's signature, and the
    // strings stay alive until execv.
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  // The parent keeps only the read end, so the pipe reaches end of file once every copy of the
  // write end is closed.
  close(out[1]);
  out_ = out[0];
}

// pid_ is only positive while the child has not been reaped; wait() sets it to -1, so a finished
// child is not killed again.
LauncherProcess::~LauncherProcess() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  close(out_);
}

// Reads at most 512 bytes per call, and only if poll reports data within timeout_ms; end of file
// or a read error appends nothing.
void LauncherProcess::drain(int timeout_ms) {
  pollfd fd{out_, POLLIN, 0};
  if (poll(&fd, 1, timeout_ms) <= 0) return;
  char buffer[512];
  const ssize_t got = read(out_, buffer, sizeof buffer);
  if (got > 0) output_.append(buffer, size_t(got));
}

bool LauncherProcess::running() {
  if (pid_ <= 0) return false;
  drain(0);
  // With WNOHANG, waitpid returns 0 while the child still runs.
  return waitpid(pid_, nullptr, WNOHANG) == 0;
}

// Polls every 50 ms until the deadline. After the reap, 20 more drains of up to 10 ms pick up
// output still in the pipe. A child ended by a signal gives -1, and so does a time-out, which
// leaves pid_ set for the destructor.
int LauncherProcess::wait(int seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < end) {
    drain(50);
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      for (int i = 0; i < 20; ++i) drain(10);
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
  }
  return -1;
}

int LauncherProcess::stop(int signal_number) {
  if (pid_ > 0) kill(pid_, signal_number);
  return wait();
}

ProgramFixture::ProgramFixture() {
  const fs::path runtime = xdg_.root() / "run";
  fs::create_directories(runtime);
  // The runtime folder must be private to its owner, as the XDG base directory rules require for
  // XDG_RUNTIME_DIR.
  chmod(runtime.c_str(), 0700);
  xdg_.set_env("XDG_RUNTIME_DIR", runtime.c_str());
  xdg_.set_env("SDL_VIDEODRIVER", "offscreen");
  xdg_.set_env("DISPLAY", nullptr);
  xdg_.set_env("WAYLAND_DISPLAY", nullptr);
  xdg_.set_env("VANTORO_REGISTRY", registry_.path().c_str());
  // SDL's video driver leaves allocations that sanitizer builds would report.
  std::string asan = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
  // Joins the flag to any existing options with a colon: halt_on_error=1 becomes
  // halt_on_error=1:detect_leaks=0.
  xdg_.set_env("ASAN_OPTIONS", (asan.empty() ? "" : asan + ":").append("detect_leaks=0").c_str());
}

void ProgramFixture::make_app(bool with_system, bool with_russian) {
  const fs::path fixture(VANTORO_FIXTURE_APP);
  fs::create_directories(app());
  std::error_code error;
  fs::create_hard_link(VANTORO_LAUNCHER, app() / "vantoro", error);
  if (error) fs::copy_file(VANTORO_LAUNCHER, app() / "vantoro");
  // The skins are linked, not copied, while the language files are copied into the folder.
  fs::create_directory_symlink(fixture / "skins", app() / "skins");
  fs::copy_file(fixture / "english.lng", app() / "english.lng");
  if (with_russian) fs::copy_file(fixture / "russian.lng", app() / "russian.lng");
  if (with_system) {
    // Without the built system programs, an empty system folder still gives the layout its
    // expected shape.
    fs::create_directory_symlink(fs::path(VANTORO_APP_DIR) / "system", app() / "system");
  } else {
    fs::create_directories(app() / "system");
  }
}

LauncherProcess ProgramFixture::launch(const std::vector<std::string>& arguments, const fs::path& folder) {
  return LauncherProcess(app() / "vantoro", arguments, folder);
}

int ProgramFixture::run_script(const std::string& script, const std::vector<std::string>& extra) {
  // Every script starts with frame_ms 40 ahead of the caller's lines.
  write_bytes(work_ / "script.txt", "frame_ms 40\n" + script);
  std::vector<std::string> arguments{"--size", "240x320", "--script", file("script.txt")};
  arguments.insert(arguments.end(), extra.begin(), extra.end());
  LauncherProcess process(app() / "vantoro", arguments);
  const int status = process.wait();
  last_output_ = process.output();
  return status;
}

std::u16string ProgramFixture::log_text() const {
  return read_text(from_utf8((xdg_.home() / ".local/state/vantoro/vantoro.txt").string())).value_or(u"");
}

void ProgramFixture::add_program(const std::string& file, const std::string& name, const std::string& exec) {
  xdg_.add_application(xdg_.user_applications(), file, name, exec);
}

std::u16string ProgramFixture::tasks_ini() const {
  return read_text(from_utf8((app() / "tasks.ini").string())).value_or(u"");
}

uint16_t pixel_at(const std::string& png, int32_t x, int32_t y) {
  std::optional<platform::Png565> image = platform::read_png_565(png);
  // 0xDEAD stands for an unreadable image or a point beyond its width or height.
  if (!image || x >= image->width || y >= image->height) return 0xDEAD;
  // The image is stored row by row; the index is computed in size_t so y * width cannot overflow
  // int32_t.
  return image->pixels[size_t(y) * size_t(image->width) + size_t(x)];
}

bool eventually(const std::function<bool()>& done, int milliseconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  // done is checked before each 20 ms sleep, so a condition that already holds returns at once,
  // and the deadline is only checked after a failed check.
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}
