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
#include <fstream>
#include <set>
#include <unordered_map>

#include "base/user_folders.h"
#include "platform/linux/icons/ini_file.h"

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

std::vector<std::string> split_commas(const std::string& text) {
  std::vector<std::string> items;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t comma = text.find(',', start);
    std::string item = trim_blanks(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (!item.empty()) items.push_back(item);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return items;
}

int number(const std::string& text, int fallback) {
  char* end = nullptr;
  const long value = strtol(text.c_str(), &end, 10);
  return end != text.c_str() && value > 0 && value < 100000 ? static_cast<int>(value) : fallback;
}

struct SizedFolder {
  std::string path;  // below the theme folder, e.g. "48x48/apps"
  enum Kind { fixed, scalable, threshold } kind = threshold;
  int size = 0, min_size = 0, max_size = 0, threshold_px = 2, scale = 1;

  bool matches(int wanted) const {
    if (scale != 1) return false;
    switch (kind) {
      case fixed: return size == wanted;
      case scalable: return min_size <= wanted && wanted <= max_size;
      case threshold: return size - threshold_px <= wanted && wanted <= size + threshold_px;
    }
    return false;
  }

  // Lower is better: a folder whose pictures are at least `wanted` pixels
  // (scaled down they stay sharp) by how much larger, before any smaller
  // one, which is blurred when blown up, by how much smaller.
  int misfit(int wanted) const {
    const int low = (kind == scalable ? min_size : size) * scale;
    const int high = (kind == scalable ? max_size : size) * scale;
    if (low <= wanted && wanted <= high) return 0;
    if (low > wanted) return low - wanted;
    return kSmallerPenalty + (wanted - high);
  }
  static constexpr int kSmallerPenalty = 1 << 20;
};

SizedFolder sized_folder(const std::string& path, const std::map<std::string, std::string>& keys) {
  auto value = [&](const char* key) {
    const auto it = keys.find(key);
    return it == keys.end() ? std::string() : it->second;
  };
  SizedFolder folder;
  folder.path = path;
  folder.size = number(value("Size"), 0);
  folder.scale = number(value("Scale"), 1);
  folder.min_size = number(value("MinSize"), folder.size);
  folder.max_size = number(value("MaxSize"), folder.size);
  folder.threshold_px = number(value("Threshold"), 2);
  const std::string type = value("Type");
  folder.kind = type == "Fixed" ? SizedFolder::fixed : type == "Scalable" ? SizedFolder::scalable : SizedFolder::threshold;
  return folder;
}

std::vector<std::string> data_folders() {
  std::vector<std::string> folders{data_home()};
  const char* dirs = getenv("XDG_DATA_DIRS");
  std::string list = dirs && *dirs ? dirs : "/usr/local/share:/usr/share";
  size_t start = 0;
  while (start <= list.size()) {
    const size_t colon = list.find(':', start);
    const std::string dir = list.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
    if (!dir.empty() && dir[0] == '/') folders.push_back(dir);
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  return folders;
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
  // fall back on when installed, then hicolor, each once.
  hicolor_ = load("hicolor", 0);
  for (const std::string& name : {is_plain_name(theme_name) ? theme_name : std::string("hicolor"),
                                  std::string("Adwaita"), std::string("breeze"), std::string("hicolor")})
    if (Theme* theme = load(name, 0); theme && std::find(fallbacks_.begin(), fallbacks_.end(), theme) == fallbacks_.end())
      fallbacks_.push_back(theme);
}

IconTheme::~IconTheme() = default;

IconTheme::Theme* IconTheme::load(const std::string& name, int depth) {
  if (const auto it = themes_.find(name); it != themes_.end()) return it->second.get();
  if (depth > kMaxInheritance || !is_plain_name(name)) return nullptr;
  for (const std::string& base : base_folders_) {
    const std::string index = base + "/" + name + "/index.theme";
    if (!file_exists(index)) continue;
    const IniGroups groups = read_ini(index);
    const auto head = groups.find("Icon Theme");
    if (head == groups.end()) continue;
    auto theme = std::make_unique<Theme>();
    theme->name = name;
    auto key = [&](const char* k) {
      const auto it = head->second.find(k);
      return it == head->second.end() ? std::string() : it->second;
    };
    std::vector<std::string> paths = split_commas(key("Directories"));
    for (const std::string& scaled : split_commas(key("ScaledDirectories"))) paths.push_back(scaled);
    std::set<std::string> seen;
    for (const std::string& path : paths) {
      const auto group = groups.find(path);
      if (group == groups.end() || !seen.insert(path).second) continue;
      theme->folders.push_back(sized_folder(path, group->second));
    }
    theme->parents = split_commas(key("Inherits"));
    Theme* loaded = theme.get();
    themes_[name] = std::move(theme);
    for (const std::string& parent : loaded->parents) load(parent, depth + 1);
    return loaded;
  }
  return nullptr;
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
  for (Theme* theme : fallbacks_)
    if (std::string found = find_in(*theme, name, size, 0); !found.empty()) return found;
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

std::string IconTheme::find_in(Theme& theme, std::string_view name, int size, int depth) {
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
  if (depth >= kMaxInheritance) return {};
  for (const std::string& parent_name : theme.parents) {
    Theme* parent = load(parent_name, depth + 1);
    if (!parent || parent == &theme || parent == hicolor_) continue;
    std::string found = find_in(*parent, name, size, depth + 1);
    if (!found.empty()) return found;
  }
  return {};
}

}  // namespace platform
