// The index.theme of an icon theme: its sized folders and parents, then a
// look-up of every folder's misfit at a few sizes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/linux/icons/theme_index.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<platform::ThemeIndex> index = platform::parse_theme_index(text);
  if (!index) return 0;
  for (const platform::SizedFolder& folder : index->folders) {
    // A fixed or scalable folder that holds a size fits it; no misfit is negative.
    for (int wanted : {1, 16, 48, 512}) {
      const int misfit = folder.misfit(wanted);
      if (misfit < 0) __builtin_trap();
      if (folder.kind != platform::SizedFolder::threshold && folder.matches(wanted) && misfit != 0) __builtin_trap();
    }
  }
  for (const std::string& parent : index->parents)
    if (parent.empty() || parent.find(',') != std::string::npos) __builtin_trap();
  return 0;
}
