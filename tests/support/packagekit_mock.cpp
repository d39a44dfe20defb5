/*
 * Starts a private dbus-daemon, reads the bus address it prints, and points
 * $DBUS_SYSTEM_BUS_ADDRESS at it through a ScopedEnv. When asked, it also starts a dbusmock
 * PackageKit on that bus and polls until the code under test sees it. $PK_MOCK_LOG names a file in
 * dir_, and removals() reads that file back line by line. The destructor stops the mock before the
 * bus it sits on.
 */
#include "support/packagekit_mock.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <thread>

#include "platform/package_kit.h"

extern char** environ;

namespace {

// Returns 0 when the spawn fails, the value that stop() and the constructor treat as not running.
// When `stdout_fd` is given, it becomes the child's standard output.
pid_t start(const std::vector<std::string>& argv, int stdout_fd = -1) {
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (stdout_fd >= 0) posix_spawn_file_actions_adddup2(&actions, stdout_fd, 1);
  pid_t pid = 0;
  if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) pid = 0;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

void stop(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
}

// The bus address dbus-daemon prints on its first line.
std::string read_line(int fd) {
  std::string line;
  char c;
  while (read(fd, &c, 1) == 1 && c != '\n') line += c;
  return line;
}

}  // namespace

PackageKitMock::PackageKitMock(bool with_packagekit) {
  int pipe_fds[2];
  // Without a pipe no process starts, and ready_ stays false.
  if (pipe(pipe_fds) != 0) return;
  bus_ = start({"/usr/bin/dbus-daemon", "--session", "--nofork", "--print-address=1"}, pipe_fds[1]);
  // The parent closes its write end so that read_line reaches end of file if the daemon exits
  // before printing an address.
  close(pipe_fds[1]);
  const std::string address = bus_ ? read_line(pipe_fds[0]) : std::string();
  close(pipe_fds[0]);
  // An empty address means the daemon did not start or printed nothing, so no variable is set and
  // ready_ stays false.
  if (address.empty()) return;
  env_ = std::make_unique<ScopedEnv>("DBUS_SYSTEM_BUS_ADDRESS", address.c_str());
  setenv("PK_MOCK_LOG", (dir_ / "removals").c_str(), 1);
  if (!with_packagekit) {
    ready_ = true;
    return;
  }
  // The system's Python, which has python3-dbusmock, whatever PATH says.
  mock_ = start({"/usr/bin/python3", "-m", "dbusmock", "--system", "--template",
                 std::string(VANTORO_SOURCE_DIR) + "/tests/support/packagekit_template.py"});
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // Polls every 50 ms for up to 20 seconds. A mock that failed to spawn leaves mock_ at 0, which
  // skips the loop and keeps ready_ false.
  while (mock_ && !ready_ && std::chrono::steady_clock::now() < deadline) {
    ready_ = platform::packagekit_present();
    if (!ready_) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

PackageKitMock::~PackageKitMock() {
  stop(mock_);
  stop(bus_);
  unsetenv("PK_MOCK_LOG");
}

std::vector<std::string> PackageKitMock::removals() const {
  std::vector<std::string> lines;
  std::ifstream in(dir_ / "removals");
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}
