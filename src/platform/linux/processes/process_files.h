// Facts about a process from /proc.
#pragma once
#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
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

// process_program of a listed process, remembered for as long as the same
// process (pid, start time and command name: an exec changes the name)
// stays: a refresh every few seconds reads each link once.
std::string listed_process_program(const ProcessEntry& process);

// The process's executable (/proc/<pid>/exe); empty when it cannot be read
// (the process ended or belongs to another user).
std::string process_program(pid_t pid);
// The process exists and has not ended (a zombie counts as ended).
bool process_alive(pid_t pid);
// The process's command name (/proc/<pid>/comm, at most 15 bytes); empty when unknown.
std::string process_command_name(pid_t pid);
// The process belongs to this program's user.
bool process_is_ours(pid_t pid);
// The one process of ours, other than this one, whose program file or
// command name is the app id or its last dot-separated part ("foot",
// "org.example.Notes" -> "notes"), compared without regard to case. No value
// when none or more than one match: a guess could end the wrong program.
std::optional<pid_t> process_for_app_id(const std::string& app_id);

}  // namespace platform
