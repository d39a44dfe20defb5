// The index.theme of an icon theme: its sized folders and parents, then a
// look-up of every folder's fit at a few sizes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/linux/icons/theme_index.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<platform::ThemeIndex> index = platform::parse_theme_index(text);
  if (!index) return 0;
  for (const platform::SizedFolder& folder : index->folders) {
    // A folder that holds a size lies at no distance from it.
    for (int wanted : {1, 16, 48, 512})
      if (folder.matches(wanted) && folder.distance(wanted) != 0) __builtin_trap();
  }
  for (const std::string& parent : index->parents)
    if (parent.empty() || parent.find(',') != std::string::npos) __builtin_trap();
  return 0;
}
