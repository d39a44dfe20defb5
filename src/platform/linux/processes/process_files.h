// Facts about a process from /proc.
#pragma once
#include <sys/types.h>

#include <optional>
#include <string>

namespace platform {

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
