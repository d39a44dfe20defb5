// The Icon Theme look-up: a theme's sized folders from its index.theme, the
// exact-size match first and the nearest larger size next, the inherited
// themes, the common full themes (Adwaita, breeze), hicolor, and the plain
// pixmaps folders last.
#include "platform/icon_theme.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "base/user_folders.h"
#include "platform/linux/icons/ini_file.h"
#include "platform/linux/icons/theme_index.h"

namespace platform {
namespace {

constexpr int kMaxInheritance = 10;

#ifdef VANTORO_HAVE_RSVG
const std::vector<std::string> kExtensions = {".png", ".svg"};
#else
const std::vector<std::string> kExtensions = {".png"};
#endif

bool is_plain_name(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

bool file_exists(const std::string& path) {
  struct stat info{};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

struct Candidate {
  size_t folder;  // index into the theme's sized folders
  std::string file;
};

}  // namespace

struct IconTheme::Theme {
  std::string name;
  std::vector<SizedFolder> folders;
  std::vector<std::string> parents;
  bool indexed = false;
  std::unordered_map<std::string, std::vector<Candidate>> icons;  // by icon name, in look-up order
};

IconTheme::IconTheme(const std::string& theme_name) {
  base_folders_.push_back(home_folder() + "/.icons");
  for (const std::string& folder : data_folders()) base_folders_.push_back(folder + "/icons");
  // The chosen theme with what it inherits, then the full themes desktops
  // fall back on when installed, with theirs, then hicolor, each once.
  hicolor_ = load("hicolor");
  std::unordered_set<Theme*> seen;
  for (const std::string& name : {is_plain_name(theme_name) ? theme_name : std::string("hicolor"),
                                  std::string("Adwaita"), std::string("breeze")})
    add_with_parents(load(name), 0, seen);
  if (hicolor_) search_order_.push_back(hicolor_);
}

IconTheme::~IconTheme() = default;

IconTheme::Theme* IconTheme::load(const std::string& name) {
  if (const auto it = themes_.find(name); it != themes_.end()) return it->second.get();
  if (!is_plain_name(name)) return nullptr;
  for (const std::string& base : base_folders_) {
    const std::string file = base + "/" + name + "/index.theme";
    if (!file_exists(file)) continue;
    std::optional<ThemeIndex> index = parse_theme_index(read_key_file(file).value_or(""));
    if (!index) continue;
    auto theme = std::make_unique<Theme>();
    theme->name = name;
    theme->folders = std::move(index->folders);
    theme->parents = std::move(index->parents);
    Theme* loaded = theme.get();
    themes_[name] = std::move(theme);
    return loaded;
  }
  return nullptr;
}

// Depth first through the parents, each theme once however often and in
// however many loops it is named: a look-up costs one search per theme.
void IconTheme::add_with_parents(Theme* theme, int depth, std::unordered_set<Theme*>& seen) {
  if (!theme || theme == hicolor_ || !seen.insert(theme).second) return;
  search_order_.push_back(theme);
  if (depth >= kMaxInheritance) return;
  for (const std::string& parent : theme->parents) add_with_parents(load(parent), depth + 1, seen);
}

std::vector<std::string> IconTheme::search_order() const {
  std::vector<std::string> names;
  for (const Theme* theme : search_order_) names.push_back(theme->name);
  return names;
}

std::string IconTheme::find(std::string_view icon_name, int size) {
  std::string name(icon_name);
  if (name.empty()) return {};
  if (name[0] == '/') return file_exists(name) ? name : std::string();
  if (name.find('/') != std::string::npos) return {};
  // Some entries name the icon with its extension.
  for (const std::string& ext : {std::string(".png"), std::string(".svg"), std::string(".xpm")})
    if (name.size() > ext.size() && name.compare(name.size() - ext.size(), ext.size(), ext) == 0)
      name.resize(name.size() - ext.size());
  for (Theme* theme : search_order_)
    if (std::string found = find_in(*theme, name, size); !found.empty()) return found;
  for (const std::string& base : data_folders())
    for (const std::string& ext : kExtensions) {
      std::string path = base + "/pixmaps/" + name + ext;
      if (file_exists(path)) return path;
    }
  return {};
}

std::vector<std::string> IconTheme::folders() const {
  std::set<std::string> names{"hicolor"};
  for (const auto& [name, theme] : themes_) names.insert(name);
  std::vector<std::string> folders;
  for (const std::string& base : base_folders_)
    for (const std::string& name : names) folders.push_back(base + "/" + name);
  for (const std::string& base : data_folders()) folders.push_back(base + "/pixmaps");
  return folders;
}

std::string IconTheme::find_in(Theme& theme, std::string_view name, int size) {
  if (!theme.indexed) {
    theme.indexed = true;
    for (size_t f = 0; f < theme.folders.size(); ++f)
      for (const std::string& base : base_folders_) {
        const std::string folder = base + "/" + theme.name + "/" + theme.folders[f].path;
        DIR* dir = opendir(folder.c_str());
        if (!dir) continue;
        while (const dirent* item = readdir(dir)) {
          const std::string file = item->d_name;
          for (const std::string& ext : kExtensions)
            if (file.size() > ext.size() && file.compare(file.size() - ext.size(), ext.size(), ext) == 0)
              theme.icons[file.substr(0, file.size() - ext.size())].push_back({f, folder + "/" + file});
        }
        closedir(dir);
      }
  }
  if (const auto it = theme.icons.find(std::string(name)); it != theme.icons.end()) {
    const std::vector<Candidate>& candidates = it->second;
    // Candidates are in folder order, so the first match is the theme's preferred one.
    for (const Candidate& c : candidates)
      if (theme.folders[c.folder].matches(size)) return c.file;
    int best = INT_MAX;
    std::string closest;
    for (const Candidate& c : candidates) {
      const int misfit = theme.folders[c.folder].misfit(size);
      if (misfit < best) {
        best = misfit;
        closest = c.file;
      }
    }
    if (!closest.empty()) return closest;
  }
  return {};
}

}  // namespace platform
