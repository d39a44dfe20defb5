/*
 * Picks applications for a content type or for categories from the shown desktop entries.
 * default_application reads the entries once, walks the mimeapps.list files in order and, in each,
 * the ids listed for the type, returning the first id that is among the shown entries. When no id
 * matches, it falls back to the first entry whose MimeType lists the type.
 * application_in_categories returns the first entry having every asked category, so an empty list
 * gives the first entry.
 */
#include "platform/default_applications.h"

#include <cctype>
#include <cstdlib>
#include <fstream>

#include "base/user_folders.h"

namespace platform {
namespace {

// Empty pieces are skipped: "a.desktop;;b.desktop;" gives two ids, and an empty text gives none.
std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(separator, start);
    if (end == std::string::npos) end = text.size();
    if (end > start) parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// Where mimeapps.list files are: the configuration folders, then the
// applications folders.
std::vector<std::string> mimeapps_folders() {
  std::vector<std::string> folders = config_folders();
  for (const std::string& applications : application_folders()) folders.push_back(applications);
  return folders;
}

// The mimeapps.list files in the order they are consulted.
std::vector<std::string> list_files() {
  std::vector<std::string> desktops;
  for (std::string desktop : current_desktops()) {
    // Lower-cased so that "GNOME" looks for "gnome-mimeapps.list".
    for (char& c : desktop) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    desktops.push_back(desktop);
  }
  std::vector<std::string> files;
  for (const std::string& folder : mimeapps_folders()) {
    // Within a folder the desktop-specific files come before the plain mimeapps.list; folder order
    // ranks above both.
    for (const std::string& desktop : desktops) files.push_back(folder + "/" + desktop + "-mimeapps.list");
    files.push_back(folder + "/mimeapps.list");
  }
  return files;
}

// The ids that a file's [Default Applications] gives for the type.
std::vector<std::string> defaults_in(const std::string& file, const std::string& mime_type) {
  std::ifstream in(file);
  std::string line;
  bool in_defaults = false;
  while (std::getline(in, line)) {
    // Drops the carriage return of CRLF files.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == '[') {
      // Any other group header ends the section, so only keys under [Default Applications] count.
      in_defaults = line == "[Default Applications]";
      continue;
    }
    const size_t equals = line.find('=');
    // The key must be exactly the type, with no blanks around "=": "text/plain" does not match
    // "text/plain2=". Only the first matching line of a file is used; a missing file yields no
    // ids.
    if (in_defaults && equals != std::string::npos && line.compare(0, equals, mime_type) == 0 &&
        equals == mime_type.size())
      return split(line.substr(equals + 1), ';');
  }
  return {};
}

}  // namespace

std::optional<DesktopEntry> default_application(const std::string& mime_type) {
  const std::vector<DesktopEntry> entries = read_desktop_entries();
  // An id naming no shown entry (hidden or not installed) is passed over, and the next id or file
  // is tried.
  for (const std::string& file : list_files())
    for (const std::string& id : defaults_in(file, mime_type))
      for (const DesktopEntry& entry : entries)
        if (entry.id == id) return entry;
  for (const DesktopEntry& entry : entries)
    for (const std::string& type : entry.mime_types)
      if (type == mime_type) return entry;
  return std::nullopt;
}

std::optional<DesktopEntry> application_in_categories(const std::vector<std::string>& categories) {
  for (DesktopEntry& entry : read_desktop_entries()) {
    bool all = true;
    for (const std::string& category : categories) all = all && entry.has_category(category);
    if (all) return std::move(entry);
  }
  return std::nullopt;
}

}  // namespace platform
