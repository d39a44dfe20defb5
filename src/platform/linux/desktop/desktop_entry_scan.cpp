// The search for desktop entries over the XDG data folders and the rules
// that decide which of them the user sees.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <system_error>

#include "base/log.h"
#include "platform/desktop_entries.h"
#include "platform/process_launcher.h"
#include "base/user_folders.h"
#include "base/utf.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Empty segments are dropped: "GNOME::Unity:" gives "GNOME" and "Unity".
std::vector<std::string> split_colons(std::string_view text) {
  std::vector<std::string> parts;
  while (!text.empty()) {
    const size_t colon = text.find(':');
    if (colon != 0) parts.emplace_back(text.substr(0, colon));
    if (colon == std::string_view::npos) break;
    text.remove_prefix(colon + 1);
  }
  return parts;
}

// Exact, case-sensitive match; an empty list on either side gives false.
bool names_any(const std::vector<std::string>& list, const std::vector<std::string>& desktops) {
  for (const std::string& desktop : desktops)
    for (const std::string& name : list)
      if (name == desktop) return true;
  return false;
}

// Desktop entry files below one applications folder, id -> path, sorted by id.
std::map<std::string, std::string> entry_files(const std::string& folder) {
  std::map<std::string, std::string> files;
  std::error_code error;
  // On an error the loop below does not run or stops, so a missing folder gives an empty map.
  fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
  for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    // Folders deeper than depth 8 are listed but not entered.
    if (it.depth() > 8) it.disable_recursion_pending();
    const fs::path& path = it->path();
    if (path.extension() != ".desktop" || !it->is_regular_file(error)) continue;
    // The id is the path below the folder with '/' turned into '-': "kde/app.desktop" gives
    // "kde-app.desktop".
    std::string id = path.lexically_relative(folder).generic_string();
    for (char& c : id)
      if (c == '/') c = '-';
    // When two files yield the same id, emplace keeps the one met first.
    files.emplace(std::move(id), path.string());
  }
  return files;
}

}  // namespace

std::optional<DesktopEntry> read_desktop_entry_file(const std::string& file, const std::string& id,
                                                    const std::vector<std::string>& locale_keys) {
  // Opening at the end lets tellg give the file size.
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  // One byte more than the parser accepts, so that a larger file is refused whole.
  constexpr std::streamoff kLimit = (1 << 20) + 1;
  // Size clamped to 0..kLimit; a failed tellg (-1) gives 0.
  std::string text(static_cast<size_t>(std::min<std::streamoff>(std::max<std::streamoff>(in.tellg(), 0), kLimit)), '\0');
  in.seekg(0);
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // Keeps only the bytes actually read.
  text.resize(static_cast<size_t>(in.gcount()));
  std::optional<DesktopEntry> entry = parse_desktop_entry(text, locale_keys);
  if (!entry) {
    log() << "desktop entry refused: " << from_utf8(file) << "\n";
    return std::nullopt;
  }
  // The parser knows neither the id nor the path, so both are set here.
  entry->id = id;
  entry->file = file;
  return entry;
}

std::vector<std::string> application_folders() {
  std::vector<std::string> folders;
  // The order of data_folders is kept; read_desktop_entries gives earlier folders precedence.
  for (const std::string& dir : data_folders()) folders.push_back(dir + "/applications");
  return folders;
}

std::vector<std::string> current_desktops() {
  const char* value = getenv("XDG_CURRENT_DESKTOP");
  return value ? split_colons(value) : std::vector<std::string>{};
}

bool entry_is_shown(const DesktopEntry& entry, const std::vector<std::string>& desktops) {
  if (entry.type != "Application" || entry.hidden || entry.no_display) return false;
  if (!entry.only_show_in.empty() && !names_any(entry.only_show_in, desktops)) return false;
  if (names_any(entry.not_show_in, desktops)) return false;
  // A TryExec that find_program cannot resolve hides the entry.
  return entry.try_exec.empty() || !find_program(entry.try_exec).empty();
}

std::vector<DesktopEntry> read_desktop_entries() {
  const std::vector<std::string> locale_keys = user_locale_keys();
  const std::vector<std::string> desktops = current_desktops();
  std::set<std::string> seen_ids;
  std::vector<DesktopEntry> entries;
  for (const std::string& folder : application_folders()) {
    for (const auto& [id, file] : entry_files(folder)) {
      // The id is claimed even when the file fails to parse or is hidden, so such a file masks the
      // same id in every later folder.
      if (!seen_ids.insert(id).second) continue;  // an earlier folder has this id
      std::optional<DesktopEntry> entry = read_desktop_entry_file(file, id, locale_keys);
      if (entry && entry_is_shown(*entry, desktops)) entries.push_back(std::move(*entry));
    }
  }
  return entries;
}

}  // namespace platform
