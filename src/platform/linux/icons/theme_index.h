// The index.theme file of an icon theme: its sized icon folders and the
// themes it inherits. The file comes from any theme installed on the system
// or in the user's home, so it is parsed with bounds and never trusted.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Groups of an ini-style file: "[group]" lines, then "key=value" lines, both
// trimmed; "#" lines and lines without "=" are skipped.
using IniGroups = std::map<std::string, std::map<std::string, std::string>>;
IniGroups parse_ini(std::string_view text);

// One folder of icons for a range of sizes (the Icon Theme rules).
struct SizedFolder {
  std::string path;  // below the theme folder, e.g. "48x48/apps"
  enum Kind { fixed, scalable, threshold } kind = threshold;
  int size = 0, min_size = 0, max_size = 0, threshold_px = 2, scale = 1;

  // Holds icons meant for `wanted` pixels.
  bool matches(int wanted) const;
  // How far its sizes lie from `wanted` pixels (0 when they hold it).
  int distance(int wanted) const;
};

struct ThemeIndex {
  std::vector<SizedFolder> folders;  // in the order listed, each once
  std::vector<std::string> parents;  // as listed in Inherits, repeats included
};

// An index.theme larger than this is refused.
inline constexpr size_t kMaxThemeIndexBytes = 1 << 20;

// No value when the text has no "Icon Theme" group or is too large.
std::optional<ThemeIndex> parse_theme_index(std::string_view text);

}  // namespace platform
