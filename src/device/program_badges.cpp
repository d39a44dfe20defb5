/*
 * Maps launcher entry addresses and entry file paths to desktop file ids, and keeps each program's
 * badge count in the registry. On the bridge side, BadgeBook merges each update into an in-memory
 * entry per id and then writes or removes that id's DWORD. On the list side, ProgramBadges reloads
 * every DWORD into a map keyed by the folded id and looks each icon up by the folded id of its
 * entry file.
 */
#include "device/program_badges.h"

#include <algorithm>
#include <limits>

#include "device/state_keys.h"
#include "device/state_values.h"
#include "base/log.h"
#include "platform/registry.h"

namespace {

constexpr std::string_view uri_scheme = "application://";
constexpr std::u16string_view desktop_suffix = u".desktop";
constexpr std::u16string_view applications_folder = u"/applications/";
constexpr size_t desktop_id_max = 255;
// Bound on the programs whose counts are kept at once.
constexpr size_t entries_max = 256;

bool desktop_id_character(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
         c == '-';
}

}  // namespace

std::u16string desktop_id_of_uri(const std::string& app_uri) {
  if (!app_uri.starts_with(uri_scheme)) return {};
  const std::string id = app_uri.substr(uri_scheme.size());
  // Rejects ids no longer than ".desktop" itself, ids longer than 255, and ids that start with a
  // dot.
  if (id.size() <= desktop_suffix.size() || id.size() > desktop_id_max || id.front() == '.') return {};
  if (!std::ranges::all_of(id, desktop_id_character)) return {};
  // Widening each char is exact, since only ASCII characters pass the check above.
  std::u16string wide(id.begin(), id.end());
  return wide.ends_with(desktop_suffix) ? wide : std::u16string();
}

std::u16string desktop_id_of_path(const std::u16string& path) {
  const size_t folder = path.rfind(applications_folder);
  std::u16string id = folder != std::u16string::npos ? path.substr(folder + applications_folder.size())
                                                     : path.substr(path.rfind(u'/') + 1);
  std::ranges::replace(id, u'/', u'-');
  return id;
}

void ProgramBadges::read() {
  counts_.clear();
  for (const std::u16string& id : enum_values(state_keys::badges)) {
    uint32_t count = 0;
    if (read_dword(state_keys::badges, id, count) && count != 0) {
      // Zero counts are skipped, and counts above INT32_MAX are capped so the cast stays positive.
      counts_[platform::fold_registry_name(id)] = static_cast<int32_t>(std::min<uint32_t>(count, INT32_MAX));
    }
  }
}

int32_t ProgramBadges::count_for(const std::u16string& path) const {
  // An empty map skips the path work when no program has a badge.
  if (counts_.empty()) return 0;
  auto it = counts_.find(platform::fold_registry_name(desktop_id_of_path(path)));
  return it == counts_.end() ? 0 : it->second;
}

bool BadgeBook::update(const platform::LauncherEntryUpdate& update) {
  const std::u16string id = desktop_id_of_uri(update.app_uri);
  if (id.empty()) {
    log() << "PhoneState: no program for the launcher entry \"" << update.app_uri << "\"\n";
    return false;
  }
  auto it = entries_.find(id);
  if (it == entries_.end()) {
    // Past 256 kept entries a new program is dropped without a write; ids already known are still
    // updated.
    if (entries_.size() >= entries_max) return false;
    it = entries_.emplace(id, Entry{}).first;
  }
  Entry& entry = it->second;
  // The latest sender owns the entry, which sender_gone relies on; an update without a count or
  // visibility keeps the earlier one.
  entry.sender = update.sender;
  if (update.count) entry.count = *update.count;
  if (update.count_visible) entry.visible = *update.count_visible;
  return write(id, entry);
}

bool BadgeBook::sender_gone(const std::string& sender) {
  bool changed = false;
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.sender != sender) {
      ++it;
      continue;
    }
    // The removal is called before "|| changed" so that short-circuiting cannot skip it: every
    // matching value is removed.
    changed = remove_state_value(state_keys::badges, it->first) || changed;
    it = entries_.erase(it);
  }
  return changed;
}

bool BadgeBook::clear() { return remove_state_key(state_keys::badges); }

bool BadgeBook::write(const std::u16string& id, const Entry& entry) {
  // A hidden or non-positive count removes the value instead of storing it, and read() ignores
  // zeros anyway.
  if (!entry.visible || entry.count <= 0) return remove_state_value(state_keys::badges, id);
  // Capping at INT32_MAX keeps the DWORD positive when it is read back as int32.
  const auto count = static_cast<uint32_t>(std::min<int64_t>(entry.count, std::numeric_limits<int32_t>::max()));
  return set_state_dword(state_keys::badges, id, count);
}
