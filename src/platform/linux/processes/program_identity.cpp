#include "platform/program_identity.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <mutex>
#include <string_view>

#include "platform/linux/processes/process_files.h"

namespace platform {
namespace {

// Enough for every process the launcher starts in a long session; the
// oldest records go first when it fills.
constexpr size_t kMaxLaunches = 512;
constexpr size_t kMaxEnvironmentBytes = 1 << 20;

std::mutex launches_mutex;
std::map<int32_t, std::string> launches;  // pid -> desktop entry file

// The desktop entry file each process's environment names.
ProcessMemory environment_files;

std::string read_small_file(const std::string& path, size_t limit) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  std::string bytes;
  char buffer[16384];
  ssize_t got;
  while (bytes.size() < limit && (got = read(fd, buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<size_t>(got));
  close(fd);
  return bytes;
}

// GIO_LAUNCHED_DESKTOP_FILE of the process's environment, when it names
// this process; empty otherwise.
std::string desktop_file_in_environment(int32_t pid) {
  const std::string environment = read_small_file("/proc/" + std::to_string(pid) + "/environ", kMaxEnvironmentBytes);
  std::string file, started_pid;
  for (size_t start = 0; start < environment.size();) {
    size_t end = environment.find('\0', start);
    if (end == std::string::npos) end = environment.size();
    const std::string_view item(environment.data() + start, end - start);
    if (item.starts_with("GIO_LAUNCHED_DESKTOP_FILE=")) file = item.substr(26);
    else if (item.starts_with("GIO_LAUNCHED_DESKTOP_FILE_PID=")) started_pid = item.substr(30);
    start = end + 1;
  }
  if (!started_pid.empty() && started_pid != std::to_string(pid)) return {};  // inherited from the program started
  return file.starts_with('/') ? file : std::string();
}

}  // namespace

void remember_launch(int32_t pid, const std::string& file) {
  if (pid <= 0 || file.empty()) return;
  std::lock_guard lock(launches_mutex);
  if (launches.size() >= kMaxLaunches) launches.erase(launches.begin());
  launches[pid] = file;
}

std::string launched_desktop_file(int32_t pid) {
  if (pid <= 0) return {};
  {
    std::lock_guard lock(launches_mutex);
    // A remembered pid may since have been reused by another program.
    if (const auto it = launches.find(pid); it != launches.end()) {
      if (process_alive(pid)) return it->second;
      launches.erase(it);
    }
  }
  // A process's environment is read once while the same process stays.
  if (const std::optional<ProcessEntry> listed = listed_process(pid))
    return environment_files.get(*listed, [pid] { return desktop_file_in_environment(pid); });
  return desktop_file_in_environment(pid);
}

std::map<int32_t, std::vector<std::string>> descendant_programs(const std::vector<int32_t>& pids, int depth) {
  std::map<int32_t, std::vector<std::string>> programs;
  if (pids.empty() || depth <= 0) return programs;
  std::multimap<int32_t, const ProcessEntry*> children;  // by parent
  const std::vector<ProcessEntry> table = process_table();
  for (const ProcessEntry& process : table) children.emplace(process.parent, &process);
  for (const int32_t pid : pids) {
    if (pid <= 0) continue;
    std::vector<std::string>& found = programs[pid];
    std::vector<int32_t> generation{pid};
    for (int level = 0; level < depth && !generation.empty(); ++level) {
      std::vector<int32_t> next;
      for (int32_t parent : generation)
        for (auto [it, last] = children.equal_range(parent); it != last; ++it) {
          next.push_back(it->second->pid);
          if (std::string program = listed_process_program(*it->second); !program.empty())
            found.push_back(std::move(program));
        }
      generation = std::move(next);
    }
  }
  return programs;
}

}  // namespace platform
