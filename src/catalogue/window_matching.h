// Which program of the catalogue each open window belongs to, the way
// desktop shells tell: the entry the window's process was started from;
// the window's application id or WM_CLASS against the entry's
// StartupWMClass and desktop id; for an entry that runs in a terminal, the
// terminal window whose processes run its command; and only as the last
// resort the executable, when exactly one entry starts it.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/catalogue_item.h"
#include "platform/window_list.h"

// What matching needs to know of the processes behind the windows; the
// platform's answers in the program, the test's own in tests.
struct ProcessFacts {
  virtual ~ProcessFacts() = default;
  // The desktop entry file the process was started from, or empty.
  virtual std::string launched_file(int32_t pid) = 0;
  // The executables (lower case) run by each process's descendants.
  virtual std::map<int32_t, std::vector<std::u16string>> descendants(const std::vector<int32_t>& pids) = 0;
};
// The process-wide facts: the platform's, unless a test set its own (null
// restores the platform's).
ProcessFacts& process_facts();
void set_process_facts(std::shared_ptr<ProcessFacts> facts);

// Shortcut path (ShortcutInfo::lnk_path) -> the window of the program; a
// later window of the same program wins.
std::map<std::u16string, platform::WindowId> match_windows(const std::map<std::u16string, ShortcutInfo>& programs,
                                                           const std::vector<platform::RunningWindow>& windows,
                                                           ProcessFacts& facts);
