// Shortcut files: the text read as the platform reads text files, its target
// followed through quotes and a small alias table with chains and a loop;
// the arguments then split as a command line, which must give back any
// argument it quoted.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "catalogue/command_line.h"
#include "catalogue/shortcut_target.h"
#include "base/file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::u16string text = text_of_bytes(std::string_view(reinterpret_cast<const char*>(data), size));
  static const std::map<std::u16string, std::u16string> aliases = {
      {u":a", u":b?x"}, {u":b", u"\"\\Windows\\b.exe\" -y"}, {u":loop", u":loop"}, {u":c", u":a"}};
  const AliasLookup lookup = [](const std::u16string& alias) -> std::optional<std::u16string> {
    const auto it = aliases.find(alias);
    if (it == aliases.end()) return std::nullopt;
    return it->second;
  };
  const ShortcutTarget target = resolve_shortcut_text(text, lookup);
  if (!target.target.empty() && target.target.front() == u':') __builtin_trap();
  for (const std::u16string& arg : split_command_line(target.arguments)) {
    const std::vector<std::u16string> back = split_command_line(quote_argument(arg));
    if (back.size() != 1 || back[0] != arg) __builtin_trap();
  }
  return 0;
}
