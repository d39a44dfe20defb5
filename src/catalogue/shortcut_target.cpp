/*
 * Turns a shortcut file's text into a lower-case program path. resolve_shortcut_text follows the
 * target through quotes and registry aliases; target_program places a bare name in PATH or the
 * Windows folder and resolves links; shortcut_exe_path reads the file and chains the two.
 */
#include "catalogue/shortcut_target.h"

#include <stdlib.h>

#include "base/file.h"
#include "base/log.h"
#include "platform/registry.h"
#include "platform/process_launcher.h"
#include "platform/text_case.h"
#include "base/utf.h"

namespace {

constexpr int kMaxAliases = 16;

bool is_blank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

std::u16string_view skip_blanks(std::u16string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  return text;
}

// Cuts the target off the front of `text`: the quoted part, or the part up
// to the first blank. `rest` receives what follows.
std::u16string_view take_target(std::u16string_view text, std::u16string_view& rest) {
  // An opening quote without a closing one falls through to the blank split, so the quote stays
  // part of the target.
  if (!text.empty() && text.front() == u'"') {
    const size_t close = text.find(u'"', 1);
    if (close != std::u16string_view::npos) {
      rest = text.substr(close + 1);
      // For the text ["\x y\p.exe" -n] the target is [\x y\p.exe] and the rest is [ -n].
      return text.substr(1, close - 1);
    }
  }
  size_t end = 0;
  while (end < text.size() && !is_blank(text[end])) ++end;
  rest = text.substr(end);
  return text.substr(0, end);
}

std::optional<std::string> real_path(const std::string& path) {
  // Given a null buffer, realpath allocates the result, which is freed after copying; a file that
  // does not exist gives nullopt.
  char* resolved = realpath(path.c_str(), nullptr);
  if (!resolved) return std::nullopt;
  std::string result = resolved;
  free(resolved);
  return result;
}

}  // namespace

ShortcutTarget resolve_shortcut_text(std::u16string_view text, const AliasLookup& lookup) {
  const size_t hash = text.find(u'#');
  if (hash == std::u16string_view::npos) return {};
  std::u16string current(text.substr(hash + 1));
  // Rounds 0 to 16 allow 16 alias lookups and still read the target they lead to; a 17th alias is
  // looked up, but its value is never read and the chain fails.
  for (int round = 0; round <= kMaxAliases; ++round) {
    std::u16string_view rest;
    const std::u16string target(take_target(current, rest));
    if (target.empty() || target.front() != u':') return {target, std::u16string(skip_blanks(rest))};
    // The alias is looked up with its colon and without its '?' parameters. Arguments written
    // after an alias are dropped; those of the final value are kept.
    const std::optional<std::u16string> value = lookup(target.substr(0, target.find(u'?')));
    if (!value) return {};
    current = *value;
  }
  log() << "shortcut alias chain too long\n";
  return {};
}

std::optional<std::u16string> registry_alias(const std::u16string& alias) {
  std::u16string value;
  if (!read_string(u"HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Shell\\Rai\\" + alias, u"1", value)) return std::nullopt;
  return value;
}

std::u16string target_program(const std::u16string& target) {
  if (target.empty()) return {};
  std::u16string path = target;
  if (target.front() != u'\\' && target.front() != u'/') {
    const std::string found = platform::find_program(to_utf8(target));
    // For example, "pim.exe" not found in PATH becomes "\Windows\pim.exe" and then
    // "/Windows/pim.exe".
    path = found.empty() ? u"\\Windows\\" + target : from_utf8(found);
  }
  for (char16_t& c : path)
    if (c == u'\\') c = u'/';
  // When the file does not exist, the path with converted slashes is returned unresolved.
  if (std::optional<std::string> real = real_path(to_utf8(path))) return from_utf8(*real);
  return path;
}

std::u16string shortcut_exe_path(const std::u16string& lnk_path) {
  const std::optional<std::u16string> text = read_text(lnk_path);
  if (!text) return {};
  const ShortcutTarget target = resolve_shortcut_text(*text, registry_alias);
  const std::u16string exe = platform::lower_case(target_program(target.target));
  log() << "3. exe_path={" << exe << "}\n";
  return exe;
}
