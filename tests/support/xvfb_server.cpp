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
  if (xvfb.empty() || pipe2(fds, O_CLOEXEC) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // -displayfd: the server takes the first free number and writes it to fd 3.
  const char* argv[] = {xvfb.c_str(), "-displayfd", "3", "-nolisten", "tcp", "-screen", "0", screen.c_str(), nullptr};
  const int spawned = posix_spawn(&pid_, xvfb.c_str(), &actions, nullptr, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (spawned != 0) pid_ = -1;
  pollfd ready{fds[0], POLLIN, 0};
  std::string number;
  char c = 0;
  while (pid_ > 0 && poll(&ready, 1, 10000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  if (number.empty()) return;
  name_ = ":" + number;
  display_.set(name_.c_str());
}

XvfbServer::~XvfbServer() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}
