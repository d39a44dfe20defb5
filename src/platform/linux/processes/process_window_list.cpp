// Without a display: the user's own processes stand in for windows, each
// named by its process id and titled with its command name.
#include <signal.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/linux/processes/process_files.h"
#include "base/utf.h"
#include "platform/window_list.h"

namespace platform {
namespace {

class ProcessWindowList final : public WindowList {
 public:
  // Lists the user's live processes that have a command name and a readable executable; each id is
  // the pid.
  std::vector<RunningWindow> windows() override {
    std::vector<RunningWindow> found;
    const uid_t me = getuid();
    for (const ProcessEntry& process : process_table()) {
      if (process.owner != me || process.ended() || process.command_name.empty()) continue;
      const std::string program = listed_process_program(process);
      if (program.empty()) continue;
      found.push_back({static_cast<WindowId>(process.pid), from_utf8(process.command_name), from_utf8(program), {}, {},
                       {}, static_cast<int32_t>(process.pid)});
    }
    return found;
  }

  bool close(WindowId id) override { return signal_process(id, SIGTERM); }
  bool alive(WindowId id) override { return valid(id) && process_alive(static_cast<pid_t>(id)); }
  // There is no way to bring a process forward, so activation always fails.
  bool activate(WindowId) override { return false; }
  bool terminate(WindowId id) override { return signal_process(id, SIGKILL); }

 private:
  // Ids outside 1 to INT32_MAX cannot be pids and are refused before the cast.
  static bool valid(WindowId id) { return id > 0 && id <= static_cast<WindowId>(INT32_MAX); }

  bool signal_process(WindowId id, int signal) {
    if (!alive(id)) return false;
    const auto pid = static_cast<pid_t>(id);
    // Never signals this program itself or another user's process; true only when kill succeeds.
    return pid != getpid() && process_is_ours(pid) && kill(pid, signal) == 0;
  }
};

}  // namespace

std::shared_ptr<WindowList> make_process_window_list() { return std::make_shared<ProcessWindowList>(); }

}  // namespace platform
