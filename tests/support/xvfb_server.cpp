#include "support/xvfb_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/process_launcher.h"

extern char** environ;

XvfbServer::XvfbServer(const std::string& screen) {
  const std::string xvfb = platform::find_program("Xvfb");
  int fds[2];
  if (xvfb.empty() || pipe(fds) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // -noreset: without it the server resets whenever its last client leaves,
  // and a program connecting during that reset is refused; tests poll the
  // screen with short-lived connections while the program under test starts.
  const char* argv[] = {xvfb.c_str(), "-displayfd", "3", "-nolisten", "tcp", "-noreset",
                        "-screen", "0", screen.c_str(), nullptr};
  const bool spawned = posix_spawn(&pid_, xvfb.c_str(), &actions, nullptr, const_cast<char**>(argv), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (!spawned) pid_ = -1;
  // The server writes its display number once it accepts connections.
  pollfd ready{fds[0], POLLIN, 0};
  std::string number;
  char c;
  while (spawned && poll(&ready, 1, 10000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  if (!number.empty()) name_ = ":" + number;
}

XvfbServer::~XvfbServer() {
  entered_.clear();
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
}

void XvfbServer::enter() {
  entered_.push_back(std::make_unique<ScopedEnv>("DISPLAY", name_.c_str()));
  entered_.push_back(std::make_unique<ScopedEnv>("SDL_VIDEODRIVER", "x11"));
  entered_.push_back(std::make_unique<ScopedEnv>("WAYLAND_DISPLAY", nullptr));
}
