// Programs the launcher started from desktop entries, remembered by the app
// ids their windows may carry until they end, so that a window that will not
// close can be ended through the process we made.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

namespace platform {

// spawn_detached, remembering the child under `app_ids` until it has ended.
bool spawn_remembered(const std::vector<std::string>& argv, const std::string& working_dir,
                      const std::vector<std::string>& app_ids);

// Sends `signal` to the newest process we started for `app_id` (compared
// without regard to case) that has not been reaped. False when there is none
// or the signal could not be sent.
bool signal_started_program(const std::string& app_id, int signal);

// The records behind them, kept by the spawning code: a child is forgotten
// before it is reaped, so that a remembered id never names another process.
void remember_started(pid_t pid, const std::vector<std::string>& app_ids);
void forget_started(pid_t pid);

}  // namespace platform
