/*
 * Runs a helper program in the background through posix_spawn, with standard input from /dev/null
 * and both output streams appended to a log. wait polls waitpid without blocking and keeps the
 * exit status once the child is reaped. It then sets pid_ to -1, so later calls to wait, stop and
 * running return the kept status. stop sends SIGTERM first and SIGKILL only after the grace time.
 * find_program searches $PATH for an executable file.
 */
#include "support/background_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>

extern char** environ;

BackgroundProcess::BackgroundProcess(const std::vector<std::string>& argv, const std::filesystem::path& log) {
  if (argv.empty()) throw std::invalid_argument("BackgroundProcess: argv needs at least the program path");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  // Descriptor 2 copies descriptor 1, so it must come after the log is opened on 1.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  std::vector<char*> pointers;
  // posix_spawn needs a NULL-ended char* array; the strings stay owned by argv during the call.
  for (const std::string& argument : argv) pointers.push_back(const_cast<char*>(argument.c_str()));
  pointers.push_back(nullptr);
  const int spawned = posix_spawn(&pid_, argv[0].c_str(), &actions, nullptr, pointers.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("cannot run " + argv[0]);
}

BackgroundProcess::~BackgroundProcess() {
  if (pid_ > 0) stop();
}

bool BackgroundProcess::running() { return pid_ > 0 && wait(0) == -2; }

int BackgroundProcess::wait(int timeout_ms) {
  if (pid_ <= 0) return status_;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      // A death by signal is kept as -1.
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      return status_;
    }
    // -2 means the child still runs. With a timeout of 0 this is a single check, which is how
    // running() uses it.
    if (std::chrono::steady_clock::now() >= end) return -2;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

int BackgroundProcess::stop(int grace_ms) {
  if (pid_ <= 0) return status_;
  kill(pid_, SIGTERM);
  if (wait(grace_ms) != -2) return status_;
  kill(pid_, SIGKILL);
  // After SIGKILL it waits up to 10 s more and returns -2 if even then the child is not reaped.
  return wait(10000);
}

std::string find_program(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string folders = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  // <= also tries the empty piece after a trailing ':'. An empty folder leaves just the name,
  // which is then looked up relative to the working directory.
  while (start <= folders.size()) {
    const size_t end = std::min(folders.find(':', start), folders.size());
    const std::filesystem::path candidate = std::filesystem::path(folders.substr(start, end - start)) / name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
    start = end + 1;
  }
  return {};
}
