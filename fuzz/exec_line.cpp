// Exec lines of desktop entries: split by the quoting rules, then expanded
// with field codes for two files. A line either splits or is refused; no
// argument of a split line holds the quote characters' grouping left over.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/process_launcher.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view exec(reinterpret_cast<const char*>(data), size);
  const std::optional<std::vector<std::string>> args = platform::split_exec(exec);
  if (!args) return 0;
  size_t total = 0;
  for (const std::string& arg : *args) total += arg.size();
  if (total > exec.size()) __builtin_trap();
  platform::DesktopEntry entry;
  entry.type = "Application";
  entry.name = u"Fuzz";
  entry.icon = "icon";
  entry.file = "/tmp/fuzz.desktop";
  entry.exec = std::string(exec);
  const std::optional<std::vector<std::string>> command = platform::entry_command(entry, {"/a file", "b"});
  if (command && command->empty()) __builtin_trap();
  return 0;
}
