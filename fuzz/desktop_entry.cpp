// Desktop entry files: the parser, then the Exec line with its field codes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/desktop_entries.h"
#include "platform/process_launcher.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<platform::DesktopEntry> entry = platform::parse_desktop_entry(text, {"de_AT@euro", "de_AT", "de"});
  if (!entry) return 0;
  const std::optional<std::vector<std::string>> command =
      platform::entry_command(*entry, {"/tmp/a file", "http://example.org/?q=%u"});
  if (command && command->empty()) __builtin_trap();
  return 0;
}
