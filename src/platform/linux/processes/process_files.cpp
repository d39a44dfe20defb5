/*
 * Turns /proc into process facts: each /proc/<pid>/stat line is parsed into a ProcessEntry, and
 * one pass over /proc builds a table of those that parse. The table is sorted by pid and reused
 * for 200 ms behind a mutex, so lookups by pid can use binary search. ProcessMemory keeps one
 * string per process, keyed by pid, start time and command name, so a reused pid is never given
 * the old process's value. process_for_app_id reads a fresh table and accepts a match only when
 * exactly one of the user's live processes fits.
 */
#include "platform/linux/processes/process_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

namespace platform {
namespace {

// The whole of a small /proc file read through `folder`; empty when it cannot be read.
std::string read_proc_file(int folder, const char* name) {
  const int fd = openat(folder, name, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  char buffer[1024];
  // A single read of at most 1024 bytes; a stat line longer than that is cut there, and fields
  // past the cut are then missing to the parser.
  const ssize_t got = read(fd, buffer, sizeof buffer);
  close(fd);
  return got > 0 ? std::string(buffer, static_cast<size_t>(got)) : std::string();
}

// The next blank-separated number of `text` from `at` on; false when there is none.
bool next_number(std::string_view text, size_t& at, unsigned long long& number) {
  while (at < text.size() && text[at] == ' ') ++at;
  const size_t begin = at;
  number = 0;
  // Reads decimal digits only; for "  42 (x)" from 0 it skips both blanks, gives 42 and stops at
  // the blank before "(".
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) number = number * 10 + static_cast<unsigned>(text[at] - '0');
  // False when no digit follows the blanks; `at` is then left past those blanks.
  return at > begin;
}

bool skip_fields(std::string_view text, size_t& at, int count) {
  for (int i = 0; i < count; ++i) {
    while (at < text.size() && text[at] == ' ') ++at;
    // The text ended before all `count` fields started.
    if (at == text.size()) return false;
    while (at < text.size() && text[at] != ' ') ++at;
  }
  return true;
}

}  // namespace

std::optional<ProcessEntry> parse_process_stat(std::string_view line) {
  const size_t open = line.find(" (");
  // The name may hold " (" and ")", so the first " (" and the last ")" bracket it: "12 (a) b) S 1
  // ..." gives the name "a) b".
  const size_t close = line.rfind(')');
  if (open == std::string_view::npos || close == std::string_view::npos || close < open + 2) return std::nullopt;
  ProcessEntry entry;
  size_t at = 0;
  unsigned long long number = 0;
  // The pid must end exactly at " (", must not be 0 and must fit a 32-bit pid_t.
  if (!next_number(line, at, number) || at != open || number == 0 || number > INT32_MAX) return std::nullopt;
  entry.pid = static_cast<pid_t>(number);
  entry.command_name = std::string(line.substr(open + 2, close - open - 2));
  at = close + 1;
  // Fields after the name: state, parent, then 17 more before the start time.
  if (at + 2 >= line.size() || line[at] != ' ') return std::nullopt;
  entry.state = line[at + 1];
  at += 2;
  if (!next_number(line, at, number) || number > INT32_MAX) return std::nullopt;
  entry.parent = static_cast<pid_t>(number);
  // Parent is field 4; skipping fields 5 to 21 leaves `at` before field 22, the start time.
  if (!skip_fields(line, at, 17) || !next_number(line, at, entry.started)) return std::nullopt;
  return entry;
}

std::string ProcessMemory::get(const ProcessEntry& process, const std::function<std::string()>& find) {
  constexpr size_t kMaxKnown = 8192;
  std::lock_guard lock(mutex_);
  // A hit needs the same start time and command name too, so a pid taken by a new process, or an
  // exec that renames it, calls `find` again.
  if (const auto it = known_.find(process.pid);
      it != known_.end() && it->second.started == process.started && it->second.command_name == process.command_name)
    return it->second.value;
  // At 8192 entries the whole memory is dropped rather than one entry evicted.
  if (known_.size() >= kMaxKnown) known_.clear();
  // Runs while the mutex is held, so `find` must not call get on this same memory, or it blocks on
  // itself; an empty result is remembered too.
  std::string value = find();
  known_[process.pid] = {process.started, process.command_name, value};
  return value;
}

std::string listed_process_program(const ProcessEntry& process) {
  static ProcessMemory programs;
  return programs.get(process, [&] { return process_program(process.pid); });
}

namespace {

std::vector<ProcessEntry> read_process_table() {
  std::vector<ProcessEntry> table;
  DIR* proc = opendir("/proc");
  if (!proc) return table;
  while (const dirent* item = readdir(proc)) {
    // Only names starting with 1 to 9 are pid folders; "self" and other entries are skipped.
    if (item->d_name[0] < '1' || item->d_name[0] > '9') continue;
    const int folder = openat(dirfd(proc), item->d_name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) continue;
    struct stat info{};
    std::optional<ProcessEntry> entry;
    // Owner and stat are both read through the one open folder, so they describe the same process
    // even if the pid is reused meanwhile.
    if (fstat(folder, &info) == 0) entry = parse_process_stat(read_proc_file(folder, "stat"));
    close(folder);
    if (!entry) continue;
    entry->owner = info.st_uid;
    table.push_back(std::move(*entry));
  }
  closedir(proc);
  return table;
}

// One refresh of the program list asks several times (the windows, what
// runs in them, how each was started): a table read moments ago is the same
// table. Sorted by pid.
class RecentTable {
 public:
  template <typename Use>
  auto use(Use&& use) {
    constexpr auto kFresh = std::chrono::milliseconds(200);
    std::lock_guard lock(mutex_);
    const auto now = std::chrono::steady_clock::now();
    // An empty table is always read again, so an unreadable /proc is retried on every call.
    if (table_.empty() || now - read_at_ > kFresh) {
      table_ = read_process_table();
      // listed_process's binary search depends on this order.
      std::sort(table_.begin(), table_.end(), [](const ProcessEntry& a, const ProcessEntry& b) { return a.pid < b.pid; });
      read_at_ = now;
    }
    // `use` runs under the lock, so it never sees a table being rebuilt; process_table copies it
    // out.
    return use(table_);
  }

 private:
  std::mutex mutex_;
  std::vector<ProcessEntry> table_;
  std::chrono::steady_clock::time_point read_at_;
};

RecentTable& recent_table() {
  static RecentTable table;
  return table;
}

}  // namespace

std::vector<ProcessEntry> process_table() {
  return recent_table().use([](const std::vector<ProcessEntry>& table) { return table; });
}

std::optional<ProcessEntry> listed_process(pid_t pid) {
  return recent_table().use([pid](const std::vector<ProcessEntry>& table) -> std::optional<ProcessEntry> {
    const auto it = std::lower_bound(table.begin(), table.end(), pid,
                                     [](const ProcessEntry& entry, pid_t wanted) { return entry.pid < wanted; });
    if (it == table.end() || it->pid != pid) return std::nullopt;
    return *it;
  });
}

std::string process_program(pid_t pid) {
  const std::string link = "/proc/" + std::to_string(pid) + "/exe";
  std::string target(4096, '\0');
  const ssize_t size = readlink(link.c_str(), target.data(), target.size());
  // readlink adds no NUL; a result filling all 4096 bytes may have been cut, so it counts as
  // unreadable.
  if (size <= 0 || static_cast<size_t>(size) >= target.size()) return {};
  target.resize(static_cast<size_t>(size));
  return target;
}

bool process_alive(pid_t pid) {
  if (pid <= 0) return false;
  const int folder = open(("/proc/" + std::to_string(pid)).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return false;
  // Reads stat now rather than from the recent table, so a process that ended moments ago is seen
  // as gone.
  const std::optional<ProcessEntry> entry = parse_process_stat(read_proc_file(folder, "stat"));
  close(folder);
  return entry && !entry->ended();
}

bool process_is_ours(pid_t pid) {
  struct stat info{};
  return pid > 0 && stat(("/proc/" + std::to_string(pid)).c_str(), &info) == 0 && info.st_uid == getuid();
}

std::optional<pid_t> process_for_app_id(const std::string& app_id) {
  if (app_id.empty()) return std::nullopt;
  // With no dot, rfind gives npos and npos + 1 wraps to 0, so `last` is the whole id;
  // "org.example.Notes" gives "Notes".
  const std::string last = app_id.substr(app_id.rfind('.') + 1);
  auto named = [&](const std::string& name) {
    return !name.empty() &&
           (strcasecmp(name.c_str(), app_id.c_str()) == 0 || strcasecmp(name.c_str(), last.c_str()) == 0);
  };
  // Read now, not the recent table: the program may have started just before its window.
  std::optional<pid_t> found;
  for (const ProcessEntry& process : read_process_table()) {
    if (process.pid == getpid() || process.owner != getuid() || process.ended()) continue;
    if (!named(std::filesystem::path(listed_process_program(process)).filename().string()) &&
        !named(process.command_name))
      continue;
    // A second match makes the answer no value, not the first one found.
    if (found) return std::nullopt;
    found = process.pid;
  }
  return found;
}

}  // namespace platform
