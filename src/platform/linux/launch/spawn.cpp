// Detached children with posix_spawn, reaped by a small thread each.
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "base/log.h"
#include "platform/linux/launch/started_programs.h"
#include "base/user_folders.h"
#include "platform/process_launcher.h"
#include "base/utf.h"

extern char** environ;

namespace platform {
namespace {

// Requires a regular file we may execute; a directory passes the X_OK check, so the S_ISREG test
// rejects it.
bool is_executable_file(const std::string& path) {
  struct stat info{};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

// Children whose waiting thread could not be made; swept at the next start.
std::mutex unreaped_mutex;
// Guarded by unreaped_mutex; filled by reap_when_ended and emptied by sweep_unreaped.
std::vector<pid_t> unreaped;

// Reaps a child that has ended, forgetting it first (it stays a zombie, its
// id taken, until then). `options` 0 waits for the end; WNOHANG does not.
// The exit code goes to `status` (-1 when a signal ended it).
bool reap(pid_t pid, int options, int* status = nullptr) {
  siginfo_t info{};
  int result;
  // WNOWAIT only peeks, so the child stays a zombie and its pid cannot be reused while
  // forget_started runs; waitpid reaps it afterwards. With WNOHANG, a si_pid of 0 means it has not
  // ended.
  while ((result = waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT | options)) < 0 && errno == EINTR) {
  }
  // A failure other than EINTR also falls through, so the child is then forgotten and reported as
  // reaped.
  if (result == 0 && info.si_pid == 0) return false;  // still running
  forget_started(pid);
  int raw = 0;
  while (waitpid(pid, &raw, 0) < 0 && errno == EINTR) {
  }
  if (status) *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return true;
}

// Drops every pid that has ended by now; pids still running stay for the next sweep.
void sweep_unreaped() {
  std::lock_guard lock(unreaped_mutex);
  std::erase_if(unreaped, [](pid_t pid) { return reap(pid, WNOHANG); });
}

// Numbers successful starts from 1 up; each ProgramEnd carries its start's number, and spawn_count
// reads the total.
std::atomic<uint64_t> starts{0};
// Only the 64 most recent ends are kept; older ones are dropped when take_program_ends is not
// called often enough.
constexpr size_t kKeptEnds = 64;
std::mutex ends_mutex;
std::deque<ProgramEnd> ends;

struct Child {
  pid_t pid;
  uint64_t start;
  std::chrono::steady_clock::time_point started;
};

// Owns the Child passed in, blocks until that process ends, then appends its exit status and run
// time in milliseconds to ends.
void* wait_for_child(void* arg) {
  const std::unique_ptr<Child> child(static_cast<Child*>(arg));
  int status = 0;
  if (!reap(child->pid, 0, &status)) return nullptr;
  const auto ran = std::chrono::steady_clock::now() - child->started;
  ProgramEnd end;
  end.start = child->start;
  end.status = status;
  end.ran_ms = static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(ran).count());
  std::lock_guard lock(ends_mutex);
  ends.push_back(end);
  if (ends.size() > kKeptEnds) ends.pop_front();
  return nullptr;
}

// A detached thread with a 64 KiB stack waits for each child. If the thread cannot be made, the
// pid is queued in unreaped, and the next spawn_detached_pid sweeps it.
void reap_when_ended(pid_t pid, uint64_t start) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
  pthread_attr_setstacksize(&attr, 64 * 1024);
  pthread_t thread;
  auto* child = new Child{pid, start, std::chrono::steady_clock::now()};
  const bool started = pthread_create(&thread, &attr, wait_for_child, child) == 0;
  pthread_attr_destroy(&attr);
  if (!started) {
    delete child;
    std::lock_guard lock(unreaped_mutex);
    unreaped.push_back(pid);
  }
}

// Owns the spawn attributes and file actions for one posix_spawn call and destroys them when it
// goes out of scope.
class SpawnSetup {
 public:
  explicit SpawnSetup(const std::string& working_dir) {
    posix_spawnattr_init(&attr_);
    posix_spawn_file_actions_init(&actions_);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    // SIGKILL and SIGSTOP cannot take a handler, so they are left out; every other signal goes
    // back to its default in the child, and its mask is emptied.
    sigdelset(&all, SIGKILL);
    sigdelset(&all, SIGSTOP);
    posix_spawnattr_setsigmask(&attr_, &none);
    posix_spawnattr_setsigdefault(&attr_, &all);
    // SETSID starts the child in a session of its own, apart from ours.
    posix_spawnattr_setflags(&attr_, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    // Standard input reads from /dev/null, standard output and error stay ours, and every
    // descriptor from 3 up is closed.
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
  // The pointers point into the strings of `environment` and must stay valid until posix_spawn
  // returns, which spawn_detached_pid ensures.
  for (const std::string& e : extra) env.push_back(const_cast<char*>(e.c_str()));
  env.push_back(nullptr);
  return env;
}

}  // namespace

// A name containing '/' is checked as it stands; any other name is searched in PATH, or in a
// default list when PATH is unset. Empty and relative entries are skipped, so a PATH of
// ":/usr/bin" tries only /usr/bin.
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

bool spawn_remembered(const std::vector<std::string>& argv, const std::string& working_dir,
                      const std::vector<std::string>& app_ids) {
  return spawn_detached_pid(argv, working_dir, {}, app_ids) > 0;
}

// Throws on an empty argv. Returns the child's pid, or 0 when the program is not found or cannot
// be spawned; the failure is logged.
int32_t spawn_detached_pid(const std::vector<std::string>& argv, const std::string& working_dir,
                           const std::vector<std::string>& environment, const std::vector<std::string>& app_ids) {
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
  // Without a working folder, the child starts in the home folder.
  SpawnSetup setup(working_dir.empty() ? home_folder() : working_dir);
  pid_t pid = 0;
  const int error = posix_spawn(&pid, program.c_str(), setup.actions(), setup.attr(), args.data(), env.data());
  if (error != 0) {
    log() << "spawn: " << from_utf8(program) << " failed: " << from_utf8(strerror(error)) << "\n";
    return 0;
  }
  // The child is remembered before its reaping thread exists, so forget_started cannot run before
  // remember_started for this pid.
  remember_started(pid, app_ids);
  reap_when_ended(pid, ++starts);
  return pid;
}

uint64_t spawn_count() { return starts; }

std::vector<ProgramEnd> take_program_ends() {
  std::lock_guard lock(ends_mutex);
  std::vector<ProgramEnd> taken(ends.begin(), ends.end());
  ends.clear();
  return taken;
}

bool open_with_desktop(const std::string& file_or_url) {
  // The opener runs in another folder: a relative name becomes a full path,
  // which also keeps a name that starts with "-" from reading as an option.
  const size_t colon = file_or_url.find(':');
  const bool url = colon != std::string::npos && file_or_url.find('/') > colon;
  std::string target = file_or_url;
  if (!url && !target.empty() && target.front() != '/') target = std::filesystem::absolute(target).string();
  return spawn_detached({"xdg-open", target});
}

}  // namespace platform
