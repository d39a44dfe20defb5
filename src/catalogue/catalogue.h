// Catalogue: the launcher's catalogue of everything the user can start: the
// start-menu programs (desktop entries and shortcut files), the settings
// applets, the favourites and the programs running now, gathered into three
// ordered display lists. Two cache files make the next start fast.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/cache_bytes.h"
#include "catalogue/icon_picture.h"
#include "catalogue/icons_cache.h"
#include "catalogue/catalogue_item.h"

class ProgramIcons;

// What a change of the favourites (or of the hidden programs) came to.
enum class FavoriteChange {
  done,       // changed and saved
  unchanged,  // already a favourite (add) or hidden, or not one (remove, show)
  not_saved,  // its file could not be written: the list is as before
};

// Where the catalogue keeps its files and finds its sources.
struct CatalogueFiles {
  std::u16string tasks_ini = u"%app_path%/tasks.ini";
  std::u16string icons_cache = u"%app_path%/icons_cache.db";
  std::u16string settings_cache = u"%app_path%/settings_cache.db";
  std::u16string applets_txt = u"%app_path%/applets.txt";
  std::u16string applets_folder = u"%windows%";  // the "*.cpl" plug-ins
  std::u16string start_menu = u"%start_menu%";   // the ".lnk" shortcut files
  int32_t icon_size = kDefaultIconSize;          // pixels a side
  uint32_t symbolic_color = 0x2E3436;            // 0xRRGGBB of one-colour (symbolic) icons

  // The files of an application folder other than the running program's
  // (the debug tool, benchmarks): its four files and its "system" folder.
  static CatalogueFiles in_app_folder(const std::u16string& folder, int32_t icon_size = kDefaultIconSize);
};

class Catalogue {
 public:
  // Builds everything: caches, favourites, the program scan, the applets
  // (searched again only when the settings cache has none) and the lists.
  explicit Catalogue(const std::u16string& tasks_ini, int32_t icon_size = kDefaultIconSize);
  explicit Catalogue(CatalogueFiles files);
  // Everything but the three lists, which need the windows open now: the
  // caches, favourites, program scan and applets. Safe on a thread of its
  // own; fill_favorites_and_applications() on the user-interface thread
  // before the lists are used.
  static std::unique_ptr<Catalogue> without_lists(CatalogueFiles files);
  ~Catalogue();
  Catalogue(const Catalogue&) = delete;
  Catalogue& operator=(const Catalogue&) = delete;

  // Rescans the programs and the installed-program records, then save().
  void scan_programs();
  // Rebuilds the three display lists from the programs, the applets, the
  // favourites and the windows open now.
  void fill_favorites_and_applications();
  // Clears the icon cache, rescans programs and applets, refills the lists.
  void rebuild();
  // Appends `key` (a shortcut path or an applet id) unless it is already
  // there; then save() and refill. When the favourites file cannot be
  // written the change is undone, so that the list stays what the file holds.
  FavoriteChange add_favorite(const std::u16string& key);
  // Erases the first occurrence of `key`; then save() and refill, as above.
  FavoriteChange remove_favorite(const std::u16string& key);
  bool is_favorite(const std::u16string& key) const;
  // Moves a favourite one place towards the start (-1) or the end (+1) of
  // the favourites as the list shows them; from then on they keep the
  // user's order (kept in the favourites file) instead of the names' order.
  // Unchanged when there is no place to go; undone when it cannot be saved.
  FavoriteChange move_favorite(const std::u16string& key, int direction);
  // The favourites' keys in the order the list shows them.
  std::vector<std::u16string> shown_favorites() const;
  bool favorites_ordered() const { return favorites_ordered_; }

  // Hidden programs and settings (hidden_programs.h): left out of the lists
  // unless they are favourites. Hiding a key that is hidden, or showing one
  // that is not, changes nothing; otherwise the file is written and the lists
  // refilled, or, when it cannot be written, the change is undone.
  FavoriteChange hide(const std::u16string& key);
  FavoriteChange show_hidden(const std::u16string& key);
  bool is_hidden(const std::u16string& key) const;
  // The items hidden now, by display name (filled with the lists).
  const std::vector<CatalogueItem>& hidden_list() const { return hidden_list_; }
  // Writes the settings cache and the favourites file. False when the
  // favourites file could not be written (the settings cache is only a
  // cache: a failed write of it is logged and costs time on the next start).
  bool save();

  // Searches the applet plug-ins again, then save() and writes applets.txt.
  void read_applets();
  // Adds the applets of one plug-in library.
  void read_applets_of(const std::u16string& library_path);
  // The first applet, in display-name order, with one of the ids that these
  // look-ups accept ("cplmain.cpl,16"; "cplmain.cpl,20"; the power applets).
  bool find_clock_applet(std::u16string& out_id) const;
  bool find_phone_applet(std::u16string& out_id) const;
  bool find_power_applet(std::u16string& out_id) const;

  // The whole settings cache: icon index, shortcut targets, applets.
  void save_settings(CacheWriter& out) const;
  bool load_settings(CacheReader& in);

  // Favourite programs, favourite applets, then running non-favourites.
  const std::vector<CatalogueItem>& favorites_list() const { return favorites_list_; }
  const std::vector<CatalogueItem>& applications_list() const { return applications_list_; }
  const std::vector<CatalogueItem>& settings_list() const { return settings_list_; }
  const std::vector<std::u16string>& favorite_names() const { return favorite_names_; }
  const std::map<std::u16string, ShortcutInfo>& shortcuts() const { return shortcuts_; }
  // The program behind an item of the lists; null for an applet or a
  // program that is gone.
  const ShortcutInfo* shortcut_of(const CatalogueItem& item) const;
  const std::map<std::u16string, AppletInfo>& applets() const { return applets_; }
  const std::map<std::u16string, std::u16string>& exe_map() const { return exe_map_; }
  const IconsCache& icons_cache() const { return icons_cache_; }
  const CatalogueFiles& files() const { return files_; }

 private:
  Catalogue(CatalogueFiles files, bool fill_lists);
  void load_settings_cache();
  void save_settings_file();
  void read_favorites_file(std::string_view bytes);
  bool save_favorites_file();
  bool save_hidden_file();
  void write_applets_txt();
  bool find_applet(std::initializer_list<std::u16string_view> ids, std::u16string& out_id) const;
  ProgramIcons& program_icons();

  std::vector<CatalogueItem> favorites_list_;
  std::vector<CatalogueItem> applications_list_;
  std::vector<CatalogueItem> settings_list_;
  std::vector<CatalogueItem> hidden_list_;
  CatalogueFiles files_;
  IconsCache icons_cache_;
  std::vector<std::u16string> favorite_names_;
  std::vector<std::u16string> hidden_names_;
  bool favorites_ordered_ = false;
  std::map<std::u16string, std::u16string> exe_map_;
  std::map<std::u16string, ShortcutInfo> shortcuts_;
  std::map<std::u16string, AppletInfo> applets_;
  bool settings_loaded_ = false;
  std::unique_ptr<ProgramIcons> program_icons_;  // made when the first icon must be extracted
};
