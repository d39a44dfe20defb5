// A program a test runs beside itself (a bus daemon, a mock service, a tool
// that runs until stopped): started without a shell, its output kept in a
// file, ended when the object goes.
#pragma once
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

class BackgroundProcess {
 public:
  // argv[0] is the program's path; output goes to `log` (stdout and stderr).
  BackgroundProcess(const std::vector<std::string>& argv, const std::filesystem::path& log);
  // stop()s when still running.
  ~BackgroundProcess();
  BackgroundProcess(const BackgroundProcess&) = delete;
  BackgroundProcess& operator=(const BackgroundProcess&) = delete;

  bool running();
  // SIGTERM, then SIGKILL after `grace_ms`; the exit status, -1 for a signal.
  int stop(int grace_ms = 3000);
  // Waits up to `timeout_ms` for the program to end by itself; -2 when it has not.
  int wait(int timeout_ms);
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  int status_ = -1;
};

// The program's full path from $PATH, or empty.
std::string find_program(const std::string& name);
