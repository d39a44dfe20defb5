/*
 * Keeps a list of started children together with the app ids they may show, guarded by one mutex.
 * remember_started appends to it, forget_started removes an entry from the reaping code, and
 * signal_started_program searches it newest first; children with no app ids are never recorded.
 */
#include "platform/linux/launch/started_programs.h"

#include <signal.h>
#include <strings.h>

#include <mutex>

namespace platform {
namespace {

struct Started {
  pid_t pid;
  std::vector<std::string> app_ids;
};

std::mutex started_mutex;
std::vector<Started> started;  // oldest first

}  // namespace

void remember_started(pid_t pid, const std::vector<std::string>& app_ids) {
  if (app_ids.empty()) return;
  std::lock_guard lock(started_mutex);
  started.push_back({pid, app_ids});
}

void forget_started(pid_t pid) {
  std::lock_guard lock(started_mutex);
  std::erase_if(started, [pid](const Started& s) { return s.pid == pid; });
}

bool signal_started_program(const std::string& app_id, int signal) {
  if (app_id.empty()) return false;
  // Held while signalling: the reaper cannot forget, and so not reap, the
  // child meanwhile.
  std::lock_guard lock(started_mutex);
  // Searches newest first and signals only the first process whose id matches without regard to
  // case; older processes under the same id are left alone.
  for (auto it = started.rbegin(); it != started.rend(); ++it) {
    for (const std::string& id : it->app_ids) {
      if (strcasecmp(id.c_str(), app_id.c_str()) == 0) return kill(it->pid, signal) == 0;
    }
  }
  return false;
}

}  // namespace platform
