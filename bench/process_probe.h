// For benchmarks: what /proc tells about a running process: resident memory,
// processor time (nanoseconds on the processor of all its threads, where the
// kernel keeps them, else clock ticks), and wake-ups (the voluntary context
// switches of all its threads: each one is a thread that went to sleep and
// was woken again).
#pragma once
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

class ProcessProbe {
 public:
  explicit ProcessProbe(pid_t pid) : folder_("/proc/" + std::to_string(pid)) {}

  // Kilobytes resident now; -1 when the process is gone.
  long rss_kb() const { return status_number(folder_ / "status", "VmRSS:"); }

  // Processor seconds used so far by the threads alive now.
  double cpu_seconds() const {
    double seconds = 0;
    bool measured = false;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator(folder_ / "task", error)) {
      std::ifstream schedstat(task.path() / "schedstat");
      double nanoseconds = 0;
      if (!(schedstat >> nanoseconds)) continue;
      seconds += nanoseconds * 1e-9;
      measured = true;
    }
    return measured ? seconds : tick_seconds();
  }

  // Processor seconds used so far, user and system, all threads, in clock ticks.
  double tick_seconds() const {
    std::ifstream stat(folder_ / "stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t name_end = text.rfind(')');
    if (name_end == std::string::npos) return 0;
    std::istringstream fields(text.substr(name_end + 2));
    std::string field;
    long ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
      if (i == 14 || i == 15) ticks += std::stol(field);
    }
    return double(ticks) / double(sysconf(_SC_CLK_TCK));
  }

  // Voluntary context switches of every thread alive now.
  long wakeups() const {
    long total = 0;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator(folder_ / "task", error)) {
      total += std::max(0L, status_number(task.path() / "status", "voluntary_ctxt_switches:"));
    }
    return total;
  }

  // Those of the main thread alone.
  long main_thread_wakeups() const { return status_number(folder_ / "status", "voluntary_ctxt_switches:"); }

 private:
  static long status_number(const std::filesystem::path& file, const std::string& key) {
    std::ifstream status(file);
    for (std::string line; std::getline(status, line);) {
      if (line.rfind(key, 0) == 0) return std::stol(line.substr(key.size()));
    }
    return -1;
  }

  std::filesystem::path folder_;
};
