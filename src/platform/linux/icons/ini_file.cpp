#include "platform/linux/icons/ini_file.h"

#include <fstream>

namespace platform {
namespace {

// A key file larger than this is not one of the desktop's settings files.
constexpr size_t kMaxLines = 100000;

}  // namespace

std::string trim_blanks(std::string text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  const size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

IniGroups read_ini(const std::string& path) {
  IniGroups groups;
  std::ifstream in(path);
  std::string line, group;
  for (size_t count = 0; count < kMaxLines && std::getline(in, line); ++count) {
    line = trim_blanks(line);
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '[' && line.back() == ']') {
      group = line.substr(1, line.size() - 2);
      continue;
    }
    const size_t equals = line.find('=');
    if (equals != std::string::npos)
      groups[group][trim_blanks(line.substr(0, equals))] = trim_blanks(line.substr(equals + 1));
  }
  return groups;
}

std::string ini_value(const IniGroups& groups, const std::string& group, const std::string& key) {
  const auto g = groups.find(group);
  if (g == groups.end()) return {};
  const auto k = g->second.find(key);
  return k == g->second.end() ? std::string() : k->second;
}

}  // namespace platform
