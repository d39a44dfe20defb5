// Detached children with posix_spawn, reaped by a small thread each.
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <stdexcept>

#include "base/log.h"
#include "platform/process_launcher.h"
#include "base/utf.h"

extern char** environ;

namespace platform {
namespace {

bool is_executable_file(const std::string& path) {
  struct stat info{};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

// Children whose waiting thread could not be made; swept at the next start.
std::mutex unreaped_mutex;
std::vector<pid_t> unreaped;

void sweep_unreaped() {
  std::lock_guard lock(unreaped_mutex);
  std::erase_if(unreaped, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

void* wait_for_child(void* arg) {
  const auto pid = static_cast<pid_t>(reinterpret_cast<intptr_t>(arg));
  while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
  return nullptr;
}

void reap_when_ended(pid_t pid) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
  pthread_attr_setstacksize(&attr, 64 * 1024);
  pthread_t thread;
  const bool started =
      pthread_create(&thread, &attr, wait_for_child, reinterpret_cast<void*>(static_cast<intptr_t>(pid))) == 0;
  pthread_attr_destroy(&attr);
  if (!started) {
    std::lock_guard lock(unreaped_mutex);
    unreaped.push_back(pid);
  }
}

class SpawnSetup {
 public:
  explicit SpawnSetup(const std::string& working_dir) {
    posix_spawnattr_init(&attr_);
    posix_spawn_file_actions_init(&actions_);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    sigdelset(&all, SIGKILL);
    sigdelset(&all, SIGSTOP);
    posix_spawnattr_setsigmask(&attr_, &none);
    posix_spawnattr_setsigdefault(&attr_, &all);
    posix_spawnattr_setflags(&attr_, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    posix_spawn_file_actions_addopen(&actions_, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions_, 3);
    if (!working_dir.empty()) posix_spawn_file_actions_addchdir_np(&actions_, working_dir.c_str());
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions_);
    posix_spawnattr_destroy(&attr_);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  const posix_spawnattr_t* attr() const { return &attr_; }
  const posix_spawn_file_actions_t* actions() const { return &actions_; }

 private:
  posix_spawnattr_t attr_;
  posix_spawn_file_actions_t actions_;
};

// Ours, with each of `extra` ("NAME=value") replacing a variable of the same name.
std::vector<char*> child_environment(const std::vector<std::string>& extra) {
  std::vector<char*> env;
  for (char** item = environ; item && *item; ++item) {
    const std::string_view variable(*item);
    const std::string_view name_and_equals = variable.substr(0, variable.find('=') + 1);
    const bool replaced = std::any_of(extra.begin(), extra.end(),
                                      [&](const std::string& e) { return e.starts_with(name_and_equals); });
    if (!replaced) env.push_back(*item);
  }
  for (const std::string& e : extra) env.push_back(const_cast<char*>(e.c_str()));
  env.push_back(nullptr);
  return env;
}

}  // namespace

std::string find_program(std::string_view name) {
  if (name.empty()) return {};
  if (name.find('/') != std::string_view::npos) {
    std::string path(name);
    return is_executable_file(path) ? path : std::string();
  }
  const char* value = getenv("PATH");
  std::string_view folders = value ? value : "/usr/local/bin:/usr/bin:/bin";
  while (!folders.empty()) {
    const size_t colon = folders.find(':');
    const std::string_view folder = folders.substr(0, colon);
    folders.remove_prefix(colon == std::string_view::npos ? folders.size() : colon + 1);
    if (folder.empty() || folder.front() != '/') continue;  // never the current folder
    std::string path = std::string(folder) + "/" + std::string(name);
    if (is_executable_file(path)) return path;
  }
  return {};
}

bool spawn_detached(const std::vector<std::string>& argv, const std::string& working_dir) {
  return spawn_detached_pid(argv, working_dir, {}) > 0;
}

int32_t spawn_detached_pid(const std::vector<std::string>& argv, const std::string& working_dir,
                           const std::vector<std::string>& environment) {
  if (argv.empty()) throw std::invalid_argument("spawn_detached: no program given");
  sweep_unreaped();
  const std::string program = find_program(argv[0]);
  if (program.empty()) {
    log() << "spawn: no program " << from_utf8(argv[0]) << "\n";
    return 0;
  }
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  const std::vector<char*> env = child_environment(environment);
  SpawnSetup setup(working_dir);
  pid_t pid = 0;
  const int error = posix_spawn(&pid, program.c_str(), setup.actions(), setup.attr(), args.data(), env.data());
  if (error != 0) {
    log() << "spawn: " << from_utf8(program) << " failed: " << from_utf8(strerror(error)) << "\n";
    return 0;
  }
  reap_when_ended(pid);
  return pid;
}

bool open_with_desktop(const std::string& file_or_url) {
  // A name that starts with "-" would read as an option of the opener.
  const std::string target = !file_or_url.empty() && file_or_url.front() == '-' ? "./" + file_or_url : file_or_url;
  return spawn_detached({"xdg-open", target});
}

}  // namespace platform
