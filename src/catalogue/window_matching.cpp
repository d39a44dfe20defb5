/*
 * Assigns each open window to a catalogue program. A ProgramIndex built on each call holds
 * pointers to each entry's lnk_path, keyed by desktop file, lower-cased WM class and desktop id,
 * terminal command and executable. For each window, match_windows tries the file its process was
 * launched from, then the terminal commands of its descendants, then its names, and finally a
 * unique executable. Process facts come from a process-wide object that tests can replace.
 */
#include "catalogue/window_matching.h"

#include <unordered_map>

#include "base/utf.h"
#include "platform/program_identity.h"
#include "platform/text_case.h"

namespace {

std::string ascii_lower(std::string text) {
  // Only ASCII letters change, so the bytes of UTF-8 multibyte characters pass through untouched.
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

std::u16string without_commands(std::u16string text) {
  // Removes every occurrence, 8 being the length of "commands": "editorcommands" becomes "editor".
  for (size_t at; (at = text.find(u"commands")) != std::u16string::npos;) text.erase(at, 8);
  return text;
}

class SystemProcessFacts final : public ProcessFacts {
 public:
  std::string launched_file(int32_t pid) override { return platform::launched_desktop_file(pid); }
  std::map<int32_t, std::vector<std::u16string>> descendants(const std::vector<int32_t>& pids) override {
    // Groups each pid's descendant programs, lower-cased as ProcessFacts promises.
    std::map<int32_t, std::vector<std::u16string>> lowered;
    for (const auto& [pid, programs] : platform::descendant_programs(pids))
      for (const std::string& program : programs) lowered[pid].push_back(platform::lower_case(from_utf8(program)));
    return lowered;
  }
};

// The catalogue's programs indexed by each way a window can name them.
struct ProgramIndex {
  std::unordered_map<std::string, const std::u16string*> by_file;
  std::unordered_map<std::string, const std::u16string*> by_wm_class;    // lower case
  std::unordered_map<std::string, const std::u16string*> by_desktop_id;  // lower case
  std::unordered_map<std::u16string, const std::u16string*> terminal_commands;
  std::unordered_map<std::u16string, std::vector<const std::u16string*>> by_program;
  // The same with "commands" taken out of the entry's program, which the
  // program of a shortcut to a "...commands" helper runs as.
  std::unordered_map<std::u16string, std::vector<const std::u16string*>> by_program_without_commands;

  explicit ProgramIndex(const std::map<std::u16string, ShortcutInfo>& programs) {
    for (const auto& [name, info] : programs) {
      // These pointers stay valid only while `programs` lives; the index is built and dropped
      // within match_windows.
      const std::u16string* key = &info.lnk_path;
      by_file.emplace(to_utf8(info.lnk_path), key);
      // emplace keeps the first entry for a repeated key, so among entries sharing a WM class or
      // desktop id, the one whose name sorts first wins.
      if (!info.wm_class.empty()) by_wm_class.emplace(ascii_lower(info.wm_class), key);
      if (!info.desktop_id.empty()) by_desktop_id.emplace(ascii_lower(info.desktop_id), key);
      if (info.exe_path.empty()) continue;
      // Terminal entries are matched only through the processes below a window, never through
      // by_program.
      if (info.terminal) terminal_commands.emplace(info.exe_path, key);
      else {
        by_program[info.exe_path].push_back(key);
        by_program_without_commands[without_commands(info.exe_path)].push_back(key);
      }
    }
  }

  const std::u16string* by_names(const platform::RunningWindow& window) const {
    // Each id is tried against StartupWMClass before desktop id, and app_id is tried before
    // WM_CLASS, which comes before the instance name.
    for (const std::string* id : {&window.app_id, &window.wm_class, &window.wm_instance}) {
      if (id->empty()) continue;
      const std::string lowered = ascii_lower(*id);
      if (const auto it = by_wm_class.find(lowered); it != by_wm_class.end()) return it->second;
      if (const auto it = by_desktop_id.find(lowered); it != by_desktop_id.end()) return it->second;
    }
    return nullptr;
  }

  // The one program that starts this executable; none when several do,
  // since the executable cannot say which of them runs.
  const std::u16string* by_executable(const std::u16string& program) const {
    const std::u16string lowered = platform::lower_case(program);
    for (const auto* index : {&by_program, &by_program_without_commands})
      if (const auto it = index->find(lowered); it != index->end()) return it->second.size() == 1 ? it->second[0] : nullptr;
    return nullptr;
  }
};

}  // namespace

std::shared_ptr<ProcessFacts>& current_facts() {
  static std::shared_ptr<ProcessFacts> facts;
  return facts;
}

ProcessFacts& process_facts() {
  // Created on first use, and again after set_process_facts(nullptr).
  if (!current_facts()) current_facts() = std::make_shared<SystemProcessFacts>();
  return *current_facts();
}

void set_process_facts(std::shared_ptr<ProcessFacts> facts) { current_facts() = std::move(facts); }

std::map<std::u16string, platform::WindowId> match_windows(const std::map<std::u16string, ShortcutInfo>& programs,
                                                           const std::vector<platform::RunningWindow>& windows,
                                                           ProcessFacts& facts) {
  const ProgramIndex index(programs);
  std::map<int32_t, std::vector<std::u16string>> descendants;
  // Descendants are gathered only when some entry runs in a terminal, and only for windows with a
  // known pid.
  if (!index.terminal_commands.empty()) {
    std::vector<int32_t> pids;
    for (const platform::RunningWindow& window : windows)
      if (window.pid > 0) pids.push_back(window.pid);
    descendants = facts.descendants(pids);
  }
  std::map<std::u16string, platform::WindowId> matched;
  for (const platform::RunningWindow& window : windows) {
    const std::u16string* program = nullptr;
    if (window.pid > 0) {
      if (const auto it = index.by_file.find(facts.launched_file(window.pid)); it != index.by_file.end())
        program = it->second;
      // Reached only when the launched file gave nothing; the first descendant command that names
      // a terminal entry is taken.
      if (const auto run = descendants.find(window.pid); !program && run != descendants.end())
        for (const std::u16string& command : run->second)
          if (const auto it = index.terminal_commands.find(command); !program && it != index.terminal_commands.end())
            program = it->second;
    }
    if (!program) program = index.by_names(window);
    if (!program) program = index.by_executable(window.program);
    if (program) matched[*program] = window.window;
  }
  return matched;
}
