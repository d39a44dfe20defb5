/*
 * Finds the desktop's settings panels among the desktop entries, keeping those of the Settings
 * category in id order, picks one by ASCII word search and launches it.
 */
#include "settings_panels.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "platform/process_launcher.h"
#include "base/utf.h"

namespace {

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  return text;
}

bool mentions(const platform::DesktopEntry& entry, const std::string& word) {
  // Only the entry's side is lowered, so the words must already be lower case.
  if (lower(entry.id).find(word) != std::string::npos) return true;
  if (lower(to_utf8(entry.name)).find(word) != std::string::npos) return true;
  for (const std::u16string& keyword : entry.keywords)
    if (lower(to_utf8(keyword)).find(word) != std::string::npos) return true;
  return false;
}

}  // namespace

std::vector<platform::DesktopEntry> settings_entries() {
  std::vector<platform::DesktopEntry> entries = platform::read_desktop_entries();
  std::erase_if(entries, [](const platform::DesktopEntry& e) { return !e.has_category("Settings"); });
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
  return entries;
}

std::optional<platform::DesktopEntry> find_panel(const std::vector<std::string>& words) {
  // Entries form the outer loop, so the first entry in id order that holds any of the words wins,
  // not the entry holding the first word.
  for (platform::DesktopEntry& entry : settings_entries())
    for (const std::string& word : words)
      if (mentions(entry, word)) return std::move(entry);
  return std::nullopt;
}

int32_t start_panel(const char* plugin, const platform::DesktopEntry& panel) {
  if (platform::launch_entry(panel, {})) return 0;
  fprintf(stderr, "%s: the settings panel %s could not be started\n", plugin, panel.file.c_str());
  return 1;
}
