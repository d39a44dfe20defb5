// Catalogue: construction, the favourites and their file, saving, rebuilding,
// and the settings cache.
#include "catalogue/catalogue.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "base/damaged_file.h"
#include "base/file.h"
#include "base/log.h"
#include "catalogue/favorites_file.h"
#include "catalogue/hidden_programs.h"
#include "catalogue/program_icons.h"
#include "catalogue/settings_cache.h"
#include "base/stopwatch.h"
#include "base/text_bytes.h"

namespace {

// A settings cache larger than this is not one this program wrote.
constexpr int64_t kMaxSettingsCacheBytes = 64 << 20;

}  // namespace

// Every catalogue file sits directly in the one folder; symbolic_color keeps its default.
CatalogueFiles CatalogueFiles::in_app_folder(const std::u16string& folder, int32_t icon_size) {
  CatalogueFiles files;
  files.tasks_ini = folder + u"/tasks.ini";
  files.icons_cache = folder + u"/icons_cache.db";
  files.settings_cache = folder + u"/settings_cache.db";
  files.applets_txt = folder + u"/applets.txt";
  files.applets_folder = folder + u"/system";
  files.icon_size = icon_size;
  return files;
}

Catalogue::Catalogue(const std::u16string& tasks_ini, int32_t icon_size)
    : Catalogue([&] {
        CatalogueFiles files;
        files.tasks_ini = tasks_ini;
        files.icon_size = icon_size;
        return files;
      }()) {}

Catalogue::Catalogue(CatalogueFiles files) : Catalogue(std::move(files), true) {}

// Builds a catalogue that scans programs and applets but does not fill the favourites and
// applications lists; the private constructor needs new rather than make_unique.
std::unique_ptr<Catalogue> Catalogue::without_lists(CatalogueFiles files) {
  return std::unique_ptr<Catalogue>(new Catalogue(std::move(files), false));
}

Catalogue::Catalogue(CatalogueFiles files, bool fill_lists)
    : files_(std::move(files)), icons_cache_(files_.icons_cache, files_.icon_size) {
  // Checked after icons_cache_ has already been built with this size, since members are
  // initialised before the body runs.
  if (files_.icon_size < 1 || files_.icon_size > 1024)
    throw std::invalid_argument("Tasks: the icon size must lie in 1..1024 pixels");
  Stopwatch watch;
  {
    File in(files_.settings_cache, File::mode_read);
    log() << "Tasks::Tasks 0 ts=" << watch.lap() << "\n";
    // A missing file reads as 0 bytes and fails at its first block.
    const int64_t size = std::clamp<int64_t>(in.size(), 0, kMaxSettingsCacheBytes + 1);
    std::string bytes(static_cast<size_t>(size), '\0');
    // The settings load only when the whole file is read; otherwise load_settings is not called.
    if (size <= kMaxSettingsCacheBytes && in.read(bytes.data(), bytes.size()) == bytes.size()) {
      log() << "Tasks::Tasks 1 ts=" << watch.lap() << "\n";
      CacheReader reader(bytes);
      settings_loaded_ = load_settings(reader);
      log() << "Tasks::Tasks 2 ts=" << watch.lap() << "\n";
    }
  }
  const std::optional<std::string> favorites_bytes = read_bytes(files_.tasks_ini);
  log() << "Tasks::Tasks 3 ts=" << watch.lap() << "\n";
  favorite_names_.reserve(25);
  if (favorites_bytes) read_favorites_file(*favorites_bytes);
  log() << "Tasks::Tasks 4 ts=" << watch.lap() << "\n";
  // Names from a file that kept no explicit order are shown sorted.
  if (!favorites_ordered_) std::sort(favorite_names_.begin(), favorite_names_.end());
  log() << "Tasks::Tasks 5 ts=" << watch.lap() << "\n";
  if (const std::optional<std::string> hidden = read_bytes(hidden_file_beside(files_.tasks_ini)))
    hidden_names_ = read_hidden(*hidden);

  // Programs are scanned on every start; applets are read only when the cache did not load or held
  // none.
  scan_programs();
  if (!settings_loaded_ || applets_.empty()) read_applets();
  if (fill_lists) fill_favorites_and_applications();
}

Catalogue::~Catalogue() = default;

// Clearing the icon cache first makes the scans extract every icon again instead of reusing cached
// ones.
void Catalogue::rebuild() {
  icons_cache_.clear();
  scan_programs();
  read_applets();
  fill_favorites_and_applications();
}

const ShortcutInfo* Catalogue::shortcut_of(const CatalogueItem& item) const {
  if (item.is_applet()) return nullptr;
  const auto found = shortcuts_.find(item.name);
  // A shortcut counts only while its link path still matches the item's, so a name reused by
  // another link gives null.
  return found != shortcuts_.end() && found->second.lnk_path == item.path ? &found->second : nullptr;
}

bool Catalogue::is_favorite(const std::u16string& key) const {
  return std::find(favorite_names_.begin(), favorite_names_.end(), key) != favorite_names_.end();
}

FavoriteChange Catalogue::add_favorite(const std::u16string& key) {
  if (is_favorite(key)) return FavoriteChange::unchanged;
  favorite_names_.push_back(key);
  // The name is taken back when the save fails, so memory matches the file; the lists are refilled
  // either way.
  const bool saved = save();
  if (!saved) favorite_names_.pop_back();
  fill_favorites_and_applications();
  return saved ? FavoriteChange::done : FavoriteChange::not_saved;
}

FavoriteChange Catalogue::remove_favorite(const std::u16string& key) {
  const auto it = std::find(favorite_names_.begin(), favorite_names_.end(), key);
  if (it == favorite_names_.end()) return FavoriteChange::unchanged;
  const size_t at = static_cast<size_t>(it - favorite_names_.begin());
  favorite_names_.erase(it);
  const bool saved = save();
  // Reinserted at its old index, so a failed save keeps the order.
  if (!saved) favorite_names_.insert(favorite_names_.begin() + static_cast<std::ptrdiff_t>(at), key);
  fill_favorites_and_applications();
  return saved ? FavoriteChange::done : FavoriteChange::not_saved;
}

std::vector<std::u16string> Catalogue::shown_favorites() const {
  std::vector<std::u16string> keys;
  for (const CatalogueItem& item : favorites_list_)
    if (item.favorite) keys.push_back(item.favorite_key());
  return keys;
}

FavoriteChange Catalogue::move_favorite(const std::u16string& key, int direction) {
  // Works on the favourites as shown, so a move swaps with a visible neighbour and passes over
  // names that show nothing.
  std::vector<std::u16string> shown = shown_favorites();
  const auto at = std::find(shown.begin(), shown.end(), key);
  if (at == shown.end() || (direction < 0 && at == shown.begin()) || (direction > 0 && at + 1 == shown.end()))
    return FavoriteChange::unchanged;
  std::iter_swap(at, direction < 0 ? at - 1 : at + 1);
  // The shown favourites in their new order, then those that show nothing
  // now (a program since removed), as they were.
  for (const std::u16string& name : favorite_names_)
    if (std::find(shown.begin(), shown.end(), name) == shown.end()) shown.push_back(name);
  // Swapping rather than assigning leaves the old order in shown, which restores favorite_names_
  // if the save fails.
  std::swap(favorite_names_, shown);
  // A moved list becomes ordered, so later loads keep its order instead of sorting it.
  const bool was_ordered = std::exchange(favorites_ordered_, true);
  const bool saved = save();
  if (!saved) {
    favorite_names_ = std::move(shown);
    favorites_ordered_ = was_ordered;
  }
  fill_favorites_and_applications();
  return saved ? FavoriteChange::done : FavoriteChange::not_saved;
}

bool Catalogue::is_hidden(const std::u16string& key) const {
  return std::find(hidden_names_.begin(), hidden_names_.end(), key) != hidden_names_.end();
}

FavoriteChange Catalogue::hide(const std::u16string& key) {
  if (key.empty() || is_hidden(key)) return FavoriteChange::unchanged;
  hidden_names_.push_back(key);
  // Hidden names go to their own file beside tasks.ini; on failure the name is dropped again and
  // the lists are not refilled.
  if (!save_hidden_file()) {
    hidden_names_.pop_back();
    return FavoriteChange::not_saved;
  }
  fill_favorites_and_applications();
  return FavoriteChange::done;
}

FavoriteChange Catalogue::show_hidden(const std::u16string& key) {
  const auto at = std::find(hidden_names_.begin(), hidden_names_.end(), key);
  if (at == hidden_names_.end()) return FavoriteChange::unchanged;
  const size_t index = static_cast<size_t>(at - hidden_names_.begin());
  hidden_names_.erase(at);
  if (!save_hidden_file()) {
    hidden_names_.insert(hidden_names_.begin() + static_cast<std::ptrdiff_t>(index), key);
    return FavoriteChange::not_saved;
  }
  fill_favorites_and_applications();
  return FavoriteChange::done;
}

bool Catalogue::save_hidden_file() {
  if (write_hidden(hidden_file_beside(files_.tasks_ini), hidden_names_)) return true;
  log() << "hidden.ini not written\n";
  return false;
}

bool Catalogue::save() {
  // The settings cache is written first and a failure there is only logged; the result reports the
  // favourites file alone.
  save_settings_file();
  return save_favorites_file();
}

void Catalogue::save_settings_file() {
  Stopwatch watch;
  log() << "Tasks::save 0 ts=" << watch.lap() << "\n";
  CacheWriter out;
  save_settings(out);
  if (!write_file_if_changed(files_.settings_cache, out.bytes())) {
    // An old cache must not outlive a failed write: its icon index would
    // name the icons of another extraction.
    File truncate(files_.settings_cache, File::mode_write);
    log() << "Tasks::save failed\n";
  }
  log() << "Tasks::save 1 ts=" << watch.lap() << "\n";
}

// A damaged file is kept beside before the next save writes it anew.
void Catalogue::read_favorites_file(std::string_view bytes) {
  FavoritesRead read = read_favorites(bytes);
  if (read.damaged) {
    // The damaged bytes are copied aside before any save can overwrite tasks.ini; the recovered
    // names are still used.
    keep_damaged_copy(files_.tasks_ini, bytes);
    log() << "tasks.ini is damaged: " << int32_t(read.names.size()) << " favourites recovered\n";
  }
  // Appended rather than assigned, so names already in favorite_names_ stay.
  for (std::u16string& name : read.names) favorite_names_.push_back(std::move(name));
  // The file's order flag decides whether the constructor sorts the names.
  favorites_ordered_ = read.ordered;
}

bool Catalogue::save_favorites_file() {
  // Written as UTF-16LE with a byte-order mark, and left alone when its content is unchanged.
  if (write_file_if_changed(files_.tasks_ini, utf16le_file_bytes(favorites_text(favorite_names_, favorites_ordered_))))
    return true;
  log() << "tasks.ini not written\n";
  return false;
}

// The icon cache, exe_map_ and applets_ go into one cache, so the icon index is written together
// with the icons it names.
void Catalogue::save_settings(CacheWriter& out) const { write_settings_cache(out, icons_cache_, exe_map_, applets_); }

bool Catalogue::load_settings(CacheReader& in) { return read_settings_cache(in, icons_cache_, exe_map_, applets_); }

ProgramIcons& Catalogue::program_icons() {
  // Created on first use and kept for the catalogue's lifetime.
  if (!program_icons_) program_icons_ = std::make_unique<ProgramIcons>(files_.icon_size, files_.symbolic_color);
  return *program_icons_;
}
