// Exec lines of desktop entries: quoting, field codes, the terminal.
#include <unistd.h>

#include <atomic>
#include <cstdlib>

#include "base/log.h"
#include "platform/linux/launch/started_programs.h"
#include "platform/linux/wayland/activation_token.h"
#include "platform/process_launcher.h"
#include "platform/program_identity.h"
#include "base/utf.h"

namespace platform {
namespace {

// Separators for split_exec: only space, tab and newline end a token outside quotes, so any other
// whitespace, such as a carriage return, stays part of the token.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// What a child started from an entry is told about it, as GLib's launchers
// do, so that its windows can be matched to the entry later (also by other
// shells, and by us after a restart), and may take the focus when they come.
std::vector<std::string> launch_environment(const DesktopEntry& entry) {
  std::vector<std::string> env{"GIO_LAUNCHED_DESKTOP_FILE=" + entry.file};
  const char* display = getenv("DISPLAY");
  if (display && *display) {
    // Shared by every launch in this process, so two launches of the same entry get different
    // startup ids even within one second.
    static std::atomic<unsigned> sequence{0};
    char host[64] = {};
    // The buffer starts zeroed and gethostname gets one byte less than its size, so the name stays
    // terminated even when it is cut short.
    gethostname(host, sizeof host - 1);
    std::string id = "vantoro-" + std::to_string(getpid()) + "-" + host + "-" + entry.id + "-" +
                     std::to_string(sequence++);
    // Spaces, double quotes and backslashes in the id become underscores, so a host named "my box"
    // contributes "my_box".
    for (char& c : id)
      if (c == ' ' || c == '"' || c == '\\') c = '_';
    env.push_back("DESKTOP_STARTUP_ID=" + id);
  }
  std::string app_id = entry.id;
  // Eight is the length of ".desktop", so "foo.desktop" becomes "foo"; an id without that ending
  // is used as it is.
  if (app_id.ends_with(".desktop")) app_id.resize(app_id.size() - 8);
  // The token variable is added only when one was granted; the launch still goes ahead without it.
  if (std::optional<std::string> token = wayland::request_activation_token(app_id))
    env.push_back("XDG_ACTIVATION_TOKEN=" + *token);
  return env;
}

// Holds references, not copies, so the entry and the file list must outlive it; entry_command
// keeps it on its stack for one call.
struct Expansion {
  const DesktopEntry& entry;
  const std::vector<std::string>& files;

  std::string first_file() const { return files.empty() ? std::string() : files.front(); }

  // One field code inside a longer argument.
  std::string inline_code(char code) const {
    switch (code) {
      case '%': return "%";
      case 'c': return to_utf8(entry.name);
      case 'k': return entry.file;
      case 'i': return entry.icon;
      // Inside a longer argument a list code yields only the first file: "--open=%F" with files a
      // and b gives "--open=a".
      case 'f': case 'u': case 'F': case 'U': return first_file();
      default: return {};  // deprecated and unknown codes vanish
    }
  }

  // A token that is exactly %f, %u, %F, %U or %i may become zero, one or several whole arguments;
  // any other token gives at most one argument.
  void expand(const std::string& token, std::vector<std::string>& out) const {
    if (token == "%f" || token == "%u") {
      if (!files.empty()) out.push_back(files.front());
      return;
    }
    if (token == "%F" || token == "%U") {
      out.insert(out.end(), files.begin(), files.end());
      return;
    }
    if (token == "%i") {
      if (!entry.icon.empty()) {
        out.emplace_back("--icon");
        out.push_back(entry.icon);
      }
      return;
    }
    std::string text;
    bool had_code = false;
    for (size_t i = 0; i < token.size(); ++i) {
      // A '%' that ends the token has no code after it and is copied literally.
      if (token[i] == '%' && i + 1 < token.size()) {
        text += inline_code(token[++i]);
        had_code = true;
      } else {
        text += token[i];
      }
    }
    // A token made only of codes that expanded to nothing is dropped. A token with no code is kept
    // even when empty, which preserves a quoted "" argument.
    if (!text.empty() || !had_code) out.push_back(std::move(text));
  }
};

}  // namespace

// Splits an Exec value into arguments with shell-like quoting and leaves field codes in place for
// Expansion. Returns nullopt when a quote is never closed and an empty vector for a blank line.
std::optional<std::vector<std::string>> split_exec(std::string_view exec) {
  std::vector<std::string> args;
  std::string token;
  bool in_token = false;
  for (size_t i = 0; i < exec.size(); ++i) {
    const char c = exec[i];
    if (is_blank(c)) {
      // in_token is tracked apart from the token text so that an empty quoted argument still
      // counts as an argument.
      if (in_token) args.push_back(std::move(token));
      token.clear();
      in_token = false;
      continue;
    }
    in_token = true;
    if (c == '"') {
      for (++i;; ++i) {
        if (i >= exec.size()) return std::nullopt;
        if (exec[i] == '"') break;
        // Inside double quotes a backslash escapes only ", `, $ and \. Before any other character
        // it stays: "a\"b" gives a"b, while "a\xb" keeps the backslash.
        if (exec[i] == '\\' && i + 1 < exec.size() && std::string_view("\"`$\\").find(exec[i + 1]) != std::string_view::npos)
          ++i;
        token += exec[i];
      }
    } else if (c == '\'') {
      // Single quotes take everything literally up to the next single quote, with no escapes at
      // all.
      const size_t close = exec.find('\'', i + 1);
      if (close == std::string_view::npos) return std::nullopt;
      token += exec.substr(i + 1, close - i - 1);
      i = close;
    } else if (c == '\\' && i + 1 < exec.size()) {
      token += exec[++i];
    } else {
      token += c;
    }
  }
  if (in_token) args.push_back(std::move(token));
  return args;
}

// Tries $TERMINAL first, then x-terminal-emulator, then xterm, each resolved through find_program;
// returns an empty string when none is found.
std::string terminal_program() {
  if (const char* terminal = getenv("TERMINAL"); terminal && *terminal) {
    std::string found = find_program(terminal);
    if (!found.empty()) return found;
  }
  for (const char* name : {"x-terminal-emulator", "xterm"}) {
    std::string found = find_program(name);
    if (!found.empty()) return found;
  }
  return {};
}

// Returns nullopt for an unbalanced quote, an empty Exec line, a terminal entry with no terminal
// program, or an expansion that leaves no argument beyond the terminal prefix.
std::optional<std::vector<std::string>> entry_command(const DesktopEntry& entry, const std::vector<std::string>& files) {
  std::optional<std::vector<std::string>> tokens = split_exec(entry.exec);
  if (!tokens || tokens->empty()) return std::nullopt;
  const Expansion expansion{entry, files};
  std::vector<std::string> command;
  if (entry.terminal) {
    std::string terminal = terminal_program();
    if (terminal.empty()) return std::nullopt;
    command = {terminal, "-e"};
  }
  for (const std::string& token : *tokens) expansion.expand(token, command);
  // The expanded command must add something beyond the prefix: Exec "%f" with no files and no
  // terminal expands to nothing and is refused.
  if (command.size() == (entry.terminal ? 2u : 0u)) return std::nullopt;
  return command;
}

// Link entries are handed to the desktop opener, Application entries are spawned with the launch
// variables, and every other type fails.
bool launch_entry(const DesktopEntry& entry, const std::vector<std::string>& files) {
  if (entry.type == "Link") return !entry.url.empty() && open_with_desktop(entry.url);
  if (entry.type != "Application") return false;
  std::optional<std::vector<std::string>> command = entry_command(entry, files);
  if (!command) {
    // Finds the reason again by repeating entry_command's checks in the same order.
    const char* why = !split_exec(entry.exec)                        ? "its Exec line has an unbalanced quote"
                      : entry.terminal && terminal_program().empty() ? "it needs a terminal and none is installed"
                                                                      : "its Exec line names no program";
    log() << "desktop entry " << entry.file << " refused: " << why << "\n";
    return false;
  }
  const int32_t pid = spawn_detached_pid(*command, entry.working_dir, launch_environment(entry), app_ids_of(entry));
  remember_launch(pid, entry.file);
  return pid > 0;
}

}  // namespace platform

namespace platform {

// Runs the first action whose id matches, as a copy of the entry with that action's Exec line and,
// if it has one, its icon. The action gets no files; false is returned when no id matches.
bool launch_action(const DesktopEntry& entry, std::string_view action_id) {
  for (const DesktopAction& action : entry.actions) {
    if (action.id != action_id) continue;
    DesktopEntry as_action = entry;
    as_action.exec = action.exec;
    if (!action.icon.empty()) as_action.icon = action.icon;
    return launch_entry(as_action, {});
  }
  return false;
}

}  // namespace platform
