/*
 * Turns catalogue entries into running processes. execute_file maps system programs, expands
 * macros and splits the parameters, then picks by kind: URL, folder, desktop entry, shortcut,
 * executable, else the desktop opener. file_info maps statx results and errno onto the attribute
 * and error numbers the header declares, and find_install_dir uses it to test that a file exists.
 */
#include "catalogue/launch.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstring>

#include "catalogue/command_line.h"
#include "base/file.h"
#include "base/log.h"
#include "base/paths.h"
#include "platform/registry.h"
#include "catalogue/shortcut_target.h"
#include "catalogue/system_programs.h"
#include "platform/desktop_entries.h"
#include "platform/process_launcher.h"
#include "base/utf.h"

namespace {

// Splits like a command line, so a quoted parameter stays one argument, then converts each
// argument to UTF-8.
std::vector<std::string> utf8_arguments(std::u16string_view parameters) {
  std::vector<std::string> args;
  for (const std::u16string& arg : split_command_line(parameters)) args.push_back(to_utf8(arg));
  return args;
}

bool ends_with(const std::string& text, const char* suffix) {
  const size_t n = strlen(suffix);
  // Case-insensitive, so ".DESKTOP" matches ".desktop".
  return text.size() >= n && strcasecmp(text.c_str() + text.size() - n, suffix) == 0;
}

// "scheme:..." with a scheme of letters, digits, "+", "-", "." after a letter.
bool is_url(const std::string& text) {
  const size_t colon = text.find(':');
  // colon < 2 demands at least two scheme characters, so a drive path such as "C:\x" is not taken
  // for a URL.
  if (colon == std::string::npos || colon < 2 || !isalpha(static_cast<unsigned char>(text[0]))) return false;
  for (size_t i = 1; i < colon; ++i)
    if (!isalnum(static_cast<unsigned char>(text[i])) && text[i] != '+' && text[i] != '-' && text[i] != '.') return false;
  return true;
}

bool start_program(const std::string& program, const std::vector<std::string>& args) {
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), args.begin(), args.end());
  return platform::spawn_detached(argv);
}

std::optional<platform::DesktopEntry> read_entry(const std::string& path) {
  // The id is the text after the last slash; with no slash, rfind gives npos, npos + 1 wraps to 0,
  // and the whole path is the id.
  const std::string id = path.substr(path.rfind('/') + 1);
  return platform::read_desktop_entry_file(path, id, platform::user_locale_keys());
}

bool start_desktop_entry(const std::string& path, const std::vector<std::string>& args) {
  const std::optional<platform::DesktopEntry> entry = read_entry(path);
  return entry && platform::launch_entry(*entry, args);
}

bool start_shortcut(const std::string& path, const std::vector<std::string>& args) {
  const std::optional<std::u16string> text = read_text(from_utf8(path));
  if (!text) return false;
  const ShortcutTarget target = resolve_shortcut_text(*text, registry_alias);
  const std::string program = to_utf8(target_program(target.target));
  if (program.empty()) return false;
  std::vector<std::string> all = utf8_arguments(target.arguments);
  // The shortcut's own arguments come before the caller's.
  all.insert(all.end(), args.begin(), args.end());
  // A target found as a program is spawned; otherwise an existing file goes to the desktop opener,
  // and a missing one fails.
  if (!platform::find_program(program).empty()) return start_program(program, all);
  struct stat info{};
  return stat(program.c_str(), &info) == 0 && platform::open_with_desktop(program);
}

uint32_t error_number(int error) {
  // Any errno other than these three maps to the general error number.
  switch (error) {
    case ENOENT: return kErrorFileNotFound;
    case ENOTDIR: return kErrorPathNotFound;
    case EACCES: return kErrorAccessDenied;
    default: return kErrorGeneral;
  }
}

}  // namespace

bool execute_file(const std::u16string& file, const std::u16string& parameters) {
  log() << "execute_file(" << file << "} {" << parameters << ")\n";
  // System program names are mapped before path macros are expanded, so a mapped name may still
  // hold macros.
  const std::string path = to_utf8(expand_path(system_program_path(file)));
  const std::vector<std::string> args = utf8_arguments(parameters);
  if (path.empty()) return false;
  // URLs skip the stat below, so they need not exist as files; absolute paths are never URLs.
  if (path[0] != '/' && is_url(path)) return platform::open_with_desktop(path);
  struct stat info{};
  if (stat(path.c_str(), &info) != 0) {
    log() << "execute_file: no such file\n";
    return false;
  }
  // Folders are tested before the suffixes, so a folder named "x.desktop" opens as a folder.
  if (S_ISDIR(info.st_mode)) return platform::open_with_desktop(path);
  if (ends_with(path, ".desktop")) return start_desktop_entry(path, args);
  if (ends_with(path, ".lnk")) return start_shortcut(path, args);
  // Only a file found as a program is spawned; a data file falls through to the opener.
  if (!platform::find_program(path).empty()) return start_program(path, args);
  return platform::open_with_desktop(path);
}

bool find_install_dir(const std::u16string& app_key, const std::u16string& file_name, std::u16string& out) {
  out.clear();
  read_string(u"HKEY_LOCAL_MACHINE\\Software\\Apps\\" + app_key, u"InstallDir", out);
  // A missing InstallDir value leaves out empty and returns false.
  if (out.empty()) return false;
  out += u"\\" + file_name;
  // Any stat failure, not only a missing file, counts as absent.
  return file_info(out).attributes != kFileNotFound;
}

FileInfo file_info(const std::u16string& path) {
  FileInfo result;
  result.path = path;
  std::u16string name = path;
  // Only one separator is dropped: "dir//" still ends in "/".
  if (!name.empty() && (name.back() == u'\\' || name.back() == u'/')) name.pop_back();
  const std::string os_name = to_utf8(expand_path(name));
  struct statx info{};
  if (statx(AT_FDCWD, os_name.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &info) != 0) {
    result.last_error = error_number(errno);
    return result;
  }
  const bool folder = S_ISDIR(info.stx_mode);
  result.attributes = folder ? kAttributeDirectory : kAttributeArchive;
  if (!(info.stx_mode & S_IWUSR)) result.attributes |= kAttributeReadOnly;
  const size_t slash = os_name.rfind('/');
  // Hidden when the last path component begins with ".", e.g. "/home/u/.profile".
  if (os_name.compare(slash == std::string::npos ? 0 : slash + 1, 1, ".") == 0) result.attributes |= kAttributeHidden;
  result.size = static_cast<uint32_t>(info.stx_size);
  const statx_timestamp born = (info.stx_mask & STATX_BTIME) ? info.stx_btime : info.stx_ctime;
  result.created = DateTime::from_unix_time(born.tv_sec, born.tv_nsec);
  result.modified = DateTime::from_unix_time(info.stx_mtime.tv_sec, info.stx_mtime.tv_nsec);
  return result;
}

bool execute_action(const std::u16string& entry_file, const std::string& action_id) {
  // Read again: the entry may have changed since the list was made.
  const std::optional<platform::DesktopEntry> entry = read_entry(to_utf8(expand_path(entry_file)));
  // A missing entry and a failed launch both log "failed" and return false.
  const bool started = entry && platform::launch_action(*entry, action_id);
  log() << "execute_action(" << entry_file << ", " << from_utf8(action_id) << ") " << (started ? "started" : "failed")
        << "\n";
  return started;
}
