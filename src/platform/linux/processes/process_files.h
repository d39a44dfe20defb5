// Facts about a process from /proc.
#pragma once
#include <sys/types.h>

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

// One process as /proc/<pid>/stat describes it.
struct ProcessEntry {
  pid_t pid = 0;
  pid_t parent = 0;
  uid_t owner = 0;
  char state = 0;                   // 'R', 'S' ... 'Z' for a zombie
  unsigned long long started = 0;  // clock ticks after boot; with the pid it names one process
  std::string command_name;         // at most 15 bytes

  // A zombie (ended, not yet waited for) or dead process.
  bool ended() const { return state == 'Z' || state == 'X'; }
};

// A stat line ("pid (name) state parent ... start-time ..."); the name may
// itself hold blanks and parentheses. No value when the line is damaged.
std::optional<ProcessEntry> parse_process_stat(std::string_view line);

// Every process the system lists (owner included), in one pass over /proc
// with one small read each; processes that end meanwhile are left out. A
// table read less than 200 ms ago is given again.
std::vector<ProcessEntry> process_table();

// The process of that pid in the table process_table() gives.
std::optional<ProcessEntry> listed_process(pid_t pid);

// A string found for each process, remembered for as long as the same
// process (pid, start time and command name: an exec changes the name)
// stays, so that a refresh every few seconds reads it once. Bounded: a full
// memory starts again rather than growing with every pid ever seen.
class ProcessMemory {
 public:
  // What is remembered for `process`, else what `find` says, remembered.
  std::string get(const ProcessEntry& process, const std::function<std::string()>& find);

 private:
  struct Known {
    unsigned long long started;
    std::string command_name;
    std::string value;
  };
  std::mutex mutex_;
  std::unordered_map<pid_t, Known> known_;
};

// process_program of a listed process, read once while the process stays.
std::string listed_process_program(const ProcessEntry& process);

// The process's executable (/proc/<pid>/exe); empty when it cannot be read
// (the process ended or belongs to another user).
std::string process_program(pid_t pid);
// The process exists and has not ended (a zombie counts as ended).
bool process_alive(pid_t pid);
// The process belongs to this program's user.
bool process_is_ours(pid_t pid);
// The one process of ours, other than this one, whose program file or
// command name is the app id or its last dot-separated part ("foot",
// "org.example.Notes" -> "notes"), compared without regard to case. No value
// when none or more than one match: a guess could end the wrong program.
std::optional<pid_t> process_for_app_id(const std::string& app_id);

}  // namespace platform
