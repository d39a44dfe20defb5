// Facts about a process from /proc.
#pragma once
#include <sys/types.h>

#include <string>

namespace platform {

// The process's executable (/proc/<pid>/exe); empty when it cannot be read
// (the process ended or belongs to another user).
std::string process_program(pid_t pid);
// The process exists and has not ended (a zombie counts as ended).
bool process_alive(pid_t pid);

}  // namespace platform
