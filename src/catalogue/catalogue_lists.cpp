// Catalogue::fill_favorites_and_applications: the three display lists.
#include <algorithm>

#include "base/log.h"
#include "base/stopwatch.h"
#include "catalogue/catalogue.h"
#include "base/utf.h"
#include "catalogue/window_matching.h"
#include "platform/collation.h"
#include "platform/window_list.h"

namespace {

const std::u16string kControlPanel = u"%windows%/ctlpnl.exe";
const std::u16string kLauncherName = u"Vantoro";

// Items in the order of the user's language rather than of code units;
// names that collate alike keep their code-unit order.
void sort_for_reading(std::vector<CatalogueItem>::iterator first, std::vector<CatalogueItem>::iterator last,
                      const platform::Collation& collation) {
  // Each name's collation key is made once rather than at every comparison. stable_sort keeps
  // items with equal keys in their incoming order, which for the map-fed lists is the code-unit
  // order of the names.
  std::vector<std::pair<std::string, CatalogueItem>> keyed;
  for (auto it = first; it != last; ++it) keyed.emplace_back(collation.sort_key(it->name), std::move(*it));
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // Items are moved back over the same range, so its size and place in the vector do not change.
  for (auto& [key, item] : keyed) *first++ = std::move(item);
}

}  // namespace

void Catalogue::fill_favorites_and_applications() {
  Stopwatch watch;
  LogStream& out = log();  // one look at the log switch for the whole refill
  favorites_list_.clear();
  applications_list_.clear();
  settings_list_.clear();
  hidden_list_.clear();
  out << "fill_favorites_and_applications() 0 ts=" << watch.lap() << "\n";
  const std::vector<platform::RunningWindow> windows = platform::window_list().windows();
  out << "fill_favorites_and_applications() 1 ts=" << watch.lap() << "\n";
  for (const platform::RunningWindow& window : windows)
    out << window.program << " " << from_utf8(window.app_id.empty() ? window.wm_class : window.app_id) << "\n";
  // Keyed by a shortcut's lnk_path, which is why each shortcut is looked up by that path below.
  const std::map<std::u16string, platform::WindowId> running = match_windows(shortcuts_, windows, process_facts());
  out << "fill_favorites_and_applications() 2 ts=" << watch.lap() << "\n";

  std::vector<CatalogueItem> running_items;
  running_items.reserve(20);
  // The first matching case wins: favourite, then hidden, then running, then the plain list. A
  // favourite is never hidden, and a running favourite stays among the favourites with its window
  // set. An item named kLauncherName goes to the applications list even while it has a window.
  for (const auto& [name, info] : shortcuts_) {
    CatalogueItem item;
    item.path = info.lnk_path;
    item.name = name;
    item.exe_path = info.exe_path;
    item.uninstall_name = info.uninstall_name;
    item.icon = info.icon;
    const auto window = running.find(info.lnk_path);
    item.window = window == running.end() ? 0 : window->second;
    item.favorite = is_favorite(info.lnk_path);
    if (item.favorite) favorites_list_.push_back(std::move(item));
    else if (is_hidden(info.lnk_path)) hidden_list_.push_back(std::move(item));
    else if (item.window && name != kLauncherName) running_items.push_back(std::move(item));
    else applications_list_.push_back(std::move(item));
  }
  out << "fill_favorites_and_applications() 3 ts=" << watch.lap() << "\n";
  // Applets never join the running group; as with programs, hiding is checked only for
  // non-favourites.
  for (const auto& [name, applet] : applets_) {
    CatalogueItem item;
    item.path = kControlPanel;
    item.name = name;
    item.arguments = applet.id;
    item.icon = applet.icon;
    item.favorite = is_favorite(applet.id);
    if (!item.favorite && is_hidden(applet.id)) hidden_list_.push_back(std::move(item));
    else (item.favorite ? favorites_list_ : settings_list_).push_back(std::move(item));
  }
  out << "fill_favorites_and_applications() 4 ts=" << watch.lap() << "\n";
  const platform::Collation collation;
  if (favorites_ordered_) {
    // The user's order, programs and settings alike.
    const auto place = [&](const CatalogueItem& item) {
      // A favourite whose key is not in favorite_names_ gets its size as its place and sorts after
      // all the listed ones.
      return std::find(favorite_names_.begin(), favorite_names_.end(), item.favorite_key()) - favorite_names_.begin();
    };
    // Being stable, items with the same place keep their order, with programs before applets as
    // they were pushed.
    std::stable_sort(favorites_list_.begin(), favorites_list_.end(),
                     [&](const CatalogueItem& a, const CatalogueItem& b) { return place(a) < place(b); });
  } else {
    // At this point every favourite program comes before every favourite applet, because the
    // program loop ran first. The first applet therefore splits the two groups, and sorting each
    // one on its own keeps programs ahead. With no applet favourites the second range is empty.
    const auto applets = std::find_if(favorites_list_.begin(), favorites_list_.end(),
                                      [](const CatalogueItem& item) { return item.is_applet(); });
    sort_for_reading(favorites_list_.begin(), applets, collation);
    sort_for_reading(applets, favorites_list_.end(), collation);
  }
  sort_for_reading(running_items.begin(), running_items.end(), collation);
  sort_for_reading(applications_list_.begin(), applications_list_.end(), collation);
  sort_for_reading(settings_list_.begin(), settings_list_.end(), collation);
  sort_for_reading(hidden_list_.begin(), hidden_list_.end(), collation);
  // Running non-favourites come after all favourites, sorted only among themselves.
  for (CatalogueItem& item : running_items) favorites_list_.push_back(std::move(item));
  out << "fill_favorites_and_applications() 5 ts=" << watch.lap() << "\n";
}
