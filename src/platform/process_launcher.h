// Starting programs without a shell: PATH search, detached children that are
// reaped when they end, desktop entries by their Exec line, and the
// desktop's opener for files and URLs.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/desktop_entries.h"

namespace platform {

// `name` itself when it holds a "/" and is an executable file; else the first
// folder of $PATH holding an executable file of that name; else empty.
std::string find_program(std::string_view name);

// Starts argv[0] (a path, or a name searched in $PATH) with the arguments,
// detached from the launcher: a session of its own, standard input from
// /dev/null, default signal handling, no descriptors of ours. The child is
// reaped by a small waiting thread, so it never lingers as a zombie. It
// starts in `working_dir`, or in the user's home folder when none is given.
// False (with a log line) when it could not be started.
bool spawn_detached(const std::vector<std::string>& argv, const std::string& working_dir = {});
// The same with `environment` ("NAME=value" items) set for the child on top
// of ours; the child's process id, 0 when it could not be started.
// `app_ids` name the program's windows (Wayland app id, window class), so
// that it can be ended by them when its window does not close.
int32_t spawn_detached_pid(const std::vector<std::string>& argv, const std::string& working_dir,
                           const std::vector<std::string>& environment, const std::vector<std::string>& app_ids = {});

// How a program started by spawn_detached ended.
struct ProgramEnd {
  uint64_t start = 0;   // the start's number: spawn_count() right after it
  int status = -1;      // exit status; -1 when a signal ended it
  uint32_t ran_ms = 0;  // from the start to the end
};

// Programs started by spawn_detached so far (any thread).
uint64_t spawn_count();
// The ends seen since the last call, oldest first; at most the last 64 are
// kept. The launcher tells from them that a start failed.
std::vector<ProgramEnd> take_program_ends();

// Runs a program (a path, or a name searched in $PATH) to its end without a
// shell, feeding `input` to its standard input and keeping up to 1 MiB of
// its standard output in `output`. The exit status, or no value when it
// could not be started or was ended by a signal.
std::optional<int> run_program(const std::vector<std::string>& argv, std::string_view input, std::string& output);

// Splits an Exec value into arguments: blanks separate, double quotes group
// (inside them \" \` \$ \\ are escapes); single quotes group literally and a
// backslash outside quotes escapes the next character. No value for an
// unterminated quote.
std::optional<std::vector<std::string>> split_exec(std::string_view exec);

// The command line of an entry with its field codes expanded: %f %u (the
// first of `files`), %F %U (all of them), %i ("--icon" and the icon), %c (the
// name), %k (the entry's file), %% ("%"); the deprecated %d %D %n %N %v %m and
// unknown codes are dropped. With Terminal=true the command runs in the
// terminal emulator. No value when Exec is empty or malformed.
std::optional<std::vector<std::string>> entry_command(const DesktopEntry& entry, const std::vector<std::string>& files);

// The terminal emulator: $TERMINAL, else x-terminal-emulator, else xterm.
std::string terminal_program();

// Starts an application entry (its Exec, in its Path) or opens a Link
// entry's URL. The child learns its entry as GLib's launchers tell it
// (GIO_LAUNCHED_DESKTOP_FILE, and DESKTOP_STARTUP_ID on X11), and its
// process id is remembered with the entry (program_identity.h). False when
// nothing could be started.
bool launch_entry(const DesktopEntry& entry, const std::vector<std::string>& files);
// Starts one of the entry's own actions (by its id) as launch_entry starts
// the entry: the action's Exec in the entry's Path, terminal and
// environment. False when the entry has no such action or it could not start.
bool launch_action(const DesktopEntry& entry, std::string_view action_id);

// Opens a file, folder or URL with the desktop's opener (xdg-open).
bool open_with_desktop(const std::string& file_or_url);

}  // namespace platform
