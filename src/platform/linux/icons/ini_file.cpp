/*
 * Reads and parses the desktop's small key files. read_key_file loads a file up to
 * kMaxKeyFileBytes, parse_ini splits the text into groups of trimmed key-value pairs, and
 * ini_value looks up one value. read_ini chains the first two and treats an unreadable file as
 * empty text.
 */
#include "platform/linux/icons/ini_file.h"

#include <fstream>

namespace platform {
namespace {

// Example: "  a b \r" becomes "a b", and an all-blank line becomes empty.
std::string_view trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

}  // namespace

std::string trim_blanks(std::string text) { return std::string(trimmed(text)); }

IniGroups parse_ini(std::string_view text) {
  IniGroups groups;
  std::string group;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    // Lines split only at '\n', and trimming removes the '\r' of CRLF files.
    const std::string_view line = trimmed(text.substr(start, end - start));
    start = end + 1;
    // Only whole-line comments: a '#' after a key stays in its value.
    if (line.empty() || line[0] == '#') continue;
    // Keys before any header go to the group named "", and "[]" selects it too.
    if (line[0] == '[' && line.back() == ']') {
      group = std::string(line.substr(1, line.size() - 2));
      continue;
    }
    // Splits at the first '=', so a value may itself contain '='.
    const size_t equals = line.find('=');
    if (equals != std::string_view::npos)
      groups[group][std::string(trimmed(line.substr(0, equals)))] = std::string(trimmed(line.substr(equals + 1)));
  }
  return groups;
}

std::optional<std::string> read_key_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  // One byte past the limit is asked for, so a file of exactly the limit can be told apart from a
  // larger one.
  std::string text(kMaxKeyFileBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<size_t>(in.gcount()));
  if (text.size() > kMaxKeyFileBytes) return std::nullopt;
  return text;
}

IniGroups read_ini(const std::string& path) { return parse_ini(read_key_file(path).value_or("")); }

std::string ini_value(const IniGroups& groups, const std::string& group, const std::string& key) {
  const auto g = groups.find(group);
  if (g == groups.end()) return {};
  const auto k = g->second.find(key);
  return k == g->second.end() ? std::string() : k->second;
}

}  // namespace platform
