// What tells which desktop entry a running program belongs to, beyond its
// window's own names: the entry a program was started from (by us, or by
// any launcher that marks its children as GLib's does), and the programs
// a terminal window runs.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace platform {

// Notes that process `pid` was started from the desktop entry `file`.
void remember_launch(int32_t pid, const std::string& file);

// The desktop entry file process `pid` was started from: our own record,
// else GIO_LAUNCHED_DESKTOP_FILE of its environment (when the environment
// also names the pid that was started, it must be this one). Empty when
// unknown.
std::string launched_desktop_file(int32_t pid);

// The executables (real paths) of each process's descendants: children,
// their children ... down to `depth` generations; what a terminal window
// runs. One pass over the process table for all of them.
std::map<int32_t, std::vector<std::string>> descendant_programs(const std::vector<int32_t>& pids, int depth = 3);

}  // namespace platform
