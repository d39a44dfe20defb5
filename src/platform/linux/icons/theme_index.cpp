#include "platform/linux/icons/theme_index.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <set>

namespace platform {
namespace {

std::string_view trim(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

std::vector<std::string> split_commas(std::string_view text) {
  std::vector<std::string> items;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t comma = text.find(',', start);
    const std::string_view item = trim(text.substr(start, comma == std::string_view::npos ? text.size() - start : comma - start));
    if (!item.empty()) items.emplace_back(item);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return items;
}

// A positive number below 100000, else the fallback.
int number(std::string_view text, int fallback) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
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
  folder.min_size = number(value("MinSize"), folder.size);
  folder.max_size = number(value("MaxSize"), folder.size);
  folder.threshold_px = number(value("Threshold"), 2);
  const std::string_view type = value("Type");
  folder.kind = type == "Fixed" ? SizedFolder::fixed : type == "Scalable" ? SizedFolder::scalable : SizedFolder::threshold;
  return folder;
}

}  // namespace

IniGroups parse_ini(std::string_view text) {
  IniGroups groups;
  std::string group;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = trim(text.substr(start, end - start));
    start = end + 1;
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '[' && line.back() == ']') {
      group = std::string(line.substr(1, line.size() - 2));
      continue;
    }
    const size_t equals = line.find('=');
    if (equals != std::string_view::npos)
      groups[group][std::string(trim(line.substr(0, equals)))] = std::string(trim(line.substr(equals + 1)));
  }
  return groups;
}

bool SizedFolder::matches(int wanted) const {
  if (scale != 1) return false;
  switch (kind) {
    case fixed: return size == wanted;
    case scalable: return min_size <= wanted && wanted <= max_size;
    case threshold: return size - threshold_px <= wanted && wanted <= size + threshold_px;
  }
  return false;
}

int SizedFolder::distance(int wanted) const {
  // Sizes and scales are below 100000 each: their products need 64 bits.
  const int64_t low = int64_t(kind == threshold ? size - threshold_px : min_size) * scale;
  const int64_t high = int64_t(kind == threshold ? size + threshold_px : max_size) * scale;
  int64_t away = 0;
  if (kind == fixed) away = std::abs(int64_t(size) * scale - wanted);
  else if (wanted < low) away = low - wanted;
  else if (wanted > high) away = wanted - high;
  return int(std::min<int64_t>(away, INT32_MAX));
}

std::optional<ThemeIndex> parse_theme_index(std::string_view text) {
  if (text.size() > kMaxThemeIndexBytes) return std::nullopt;
  const IniGroups groups = parse_ini(text);
  const auto head = groups.find("Icon Theme");
  if (head == groups.end()) return std::nullopt;
  auto key = [&](const char* k) {
    const auto it = head->second.find(k);
    return it == head->second.end() ? std::string_view() : std::string_view(it->second);
  };
  ThemeIndex index;
  std::vector<std::string> paths = split_commas(key("Directories"));
  for (std::string& scaled : split_commas(key("ScaledDirectories"))) paths.push_back(std::move(scaled));
  std::set<std::string> seen;
  for (const std::string& path : paths) {
    const auto group = groups.find(path);
    if (group == groups.end() || !seen.insert(path).second) continue;
    index.folders.push_back(sized_folder(path, group->second));
  }
  index.parents = split_commas(key("Inherits"));
  return index;
}

}  // namespace platform
