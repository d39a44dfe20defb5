/*
 * Adds or removes a desktop entry in the autostart folder so the launcher starts at log-in.
 * runs_at_startup only tests whether the file exists, and toggle_run_at_startup uses that to
 * choose between deleting the entry and writing a new one built by startup_entry_text from this
 * program's full path. Paths stay UTF-16 until os_path turns them into UTF-8 filesystem paths, and
 * filesystem errors come back through std::error_code rather than exceptions.
 */
#include "launcher/run_at_startup.h"

#include <filesystem>
#include <system_error>

#include "launcher/launcher_texts.h"
#include "base/file.h"
#include "base/log.h"
#include "base/paths.h"
#include "base/utf.h"

namespace {

// An argument of an Exec line: quoted, with the characters that are special
// inside quotes escaped, then the string escapes of desktop-entry values
// applied (which double every backslash) and "%" doubled for field codes.
std::optional<std::string> exec_argument(const std::string& argument) {
  std::string quoted = "\"";
  for (char c : argument) {
    // A control character cannot be held by an Exec line, so the whole argument is refused.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return std::nullopt;
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    quoted += c;
  }
  quoted += '"';
  // Example: the argument a"b% is quoted as "a\"b%", and this loop turns it into "a\\"b%%".
  std::string value;
  for (char c : quoted) {
    if (c == '\\') value += '\\';
    if (c == '%') value += '%';
    value += c;
  }
  return value;
}

std::filesystem::path os_path(const std::u16string& path) { return to_utf8(path); }

}  // namespace

std::u16string startup_entry_path() { return expand_path(u"%startup%/vantoro.desktop"); }

bool runs_at_startup() {
  std::error_code error;
  // A filesystem error counts as not running at startup, since exists returns false when it sets
  // error.
  return std::filesystem::exists(os_path(startup_entry_path()), error);
}

std::optional<std::string> startup_entry_text(const std::string& program) {
  const std::optional<std::string> exec = exec_argument(program);
  if (!exec) return std::nullopt;
  // The Exec line runs the quoted program path with --fullscreen and the autorun argument.
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=" + to_utf8(kAppName) + "\n"
         "Exec=" + *exec + " --fullscreen " + to_utf8(kAutorun) + "\n"
         "Terminal=false\n";
}

bool toggle_run_at_startup() {
  const std::u16string path = startup_entry_path();
  std::error_code error;
  if (runs_at_startup()) {
    if (std::filesystem::remove(os_path(path), error)) return true;
    log() << "RunAtStartup: cannot delete " << path << "\n";
    return false;
  }
  const std::optional<std::string> text = startup_entry_text(to_utf8(expand_path(u"%app_full_name%")));
  // The autostart folder may not exist yet, so it is made before the write.
  std::filesystem::create_directories(os_path(path).parent_path(), error);
  if (!text || !write_file_atomically(path, *text)) {
    log() << "RunAtStartup: cannot write " << path << "\n";
    return false;
  }
  return true;
}
