// The index.theme file of an icon theme: its sized icon folders and the
// themes it inherits. The file comes from any theme installed on the system
// or in the user's home, so it is parsed with bounds and never trusted.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One folder of icons for a range of sizes (the Icon Theme rules).
struct SizedFolder {
  std::string path;  // below the theme folder, e.g. "48x48/apps"
  enum Kind { fixed, scalable, threshold } kind = threshold;
  int size = 0, min_size = 0, max_size = 0, threshold_px = 2, scale = 1;

  // Holds icons meant for `wanted` pixels.
  bool matches(int wanted) const;
  // Lower is better: a folder whose pictures are at least `wanted` pixels
  // (scaled down they stay sharp) by how much larger, before any smaller
  // one, which is blurred when blown up, by how much smaller. Never negative.
  int misfit(int wanted) const;
};

struct ThemeIndex {
  std::vector<SizedFolder> folders;  // in the order listed, each once
  std::vector<std::string> parents;  // as listed in Inherits, repeats included
};

// No value when the text has no "Icon Theme" group or is larger than a key
// file may be.
std::optional<ThemeIndex> parse_theme_index(std::string_view text);

}  // namespace platform
