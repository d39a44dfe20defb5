/*
 * Reads an icon theme's index.theme into the list of sized folders it names and the themes it
 * inherits. For a wanted size, matches says whether a folder is meant for that size, and misfit
 * ranks every folder against it. Scaled folders are listed but never match; they can only win on
 * misfit.
 */
#include "platform/linux/icons/theme_index.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <set>

#include "platform/linux/icons/ini_file.h"

namespace platform {
namespace {

std::vector<std::string> split_commas(const std::string& text) {
  std::vector<std::string> items;
  size_t start = 0;
  // Using <= lets a trailing comma produce one last empty piece, which is then dropped. For
  // example "a, ,b," gives {"a","b"}.
  while (start <= text.size()) {
    const size_t comma = text.find(',', start);
    std::string item = trim_blanks(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (!item.empty()) items.push_back(std::move(item));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return items;
}

// A positive number below 100000, else the fallback.
int number(std::string_view text, int fallback) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars neither skips leading blanks nor needs to reach the end of the text. So " 48" falls
  // back, while "48px" gives 48.
  return error == std::errc() && end != text.data() && value > 0 && value < 100000 ? value : fallback;
}

SizedFolder sized_folder(const std::string& path, const std::map<std::string, std::string>& keys) {
  auto value = [&](const char* key) {
    const auto it = keys.find(key);
    return it == keys.end() ? std::string_view() : std::string_view(it->second);
  };
  SizedFolder folder;
  folder.path = path;
  folder.size = number(value("Size"), 0);
  folder.scale = number(value("Scale"), 1);
  // When MinSize or MaxSize is missing it defaults to Size, so a Scalable folder without them
  // covers only its Size.
  folder.min_size = number(value("MinSize"), folder.size);
  folder.max_size = number(value("MaxSize"), folder.size);
  folder.threshold_px = number(value("Threshold"), 2);
  const std::string_view type = value("Type");
  // A missing or unknown Type counts as Threshold.
  folder.kind = type == "Fixed" ? SizedFolder::fixed : type == "Scalable" ? SizedFolder::scalable : SizedFolder::threshold;
  return folder;
}

}  // namespace

bool SizedFolder::matches(int wanted) const {
  // A folder with a scale other than 1 never matches.
  if (scale != 1) return false;
  switch (kind) {
    case fixed: return size == wanted;
    case scalable: return min_size <= wanted && wanted <= max_size;
    case threshold: return size - threshold_px <= wanted && wanted <= size + threshold_px;
  }
  return false;
}

int SizedFolder::misfit(int wanted) const {
  // Sizes and scales are below 100000 each: their products need 64 bits.
  constexpr int64_t kSmallerPenalty = int64_t(1) << 20;
  // The size is multiplied by the scale because 99999 × 99999 does not fit in an int.
  const int64_t low = int64_t(kind == scalable ? min_size : size) * scale;
  const int64_t high = int64_t(kind == scalable ? max_size : size) * scale;
  int64_t away = 0;
  if (low > wanted) away = low - wanted;
  else if (high < wanted) away = kSmallerPenalty + (wanted - high);
  return int(std::min<int64_t>(away, INT_MAX));
}

std::optional<ThemeIndex> parse_theme_index(std::string_view text) {
  // The size limit is checked before parsing begins.
  if (text.size() > kMaxKeyFileBytes) return std::nullopt;
  const IniGroups groups = parse_ini(text);
  if (!groups.count("Icon Theme")) return std::nullopt;
  ThemeIndex index;
  std::vector<std::string> paths = split_commas(ini_value(groups, "Icon Theme", "Directories"));
  for (std::string& scaled : split_commas(ini_value(groups, "Icon Theme", "ScaledDirectories")))
    paths.push_back(std::move(scaled));
  std::set<std::string> seen;
  for (const std::string& path : paths) {
    const auto group = groups.find(path);
    // A path named twice, or in both lists, is kept only once. A path that has no group of its own
    // is skipped.
    if (group == groups.end() || !seen.insert(path).second) continue;
    index.folders.push_back(sized_folder(path, group->second));
  }
  index.parents = split_commas(ini_value(groups, "Icon Theme", "Inherits"));
  return index;
}

}  // namespace platform
