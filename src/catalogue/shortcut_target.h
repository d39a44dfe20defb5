// Shortcut files (".lnk"): the text "<digits>#<target> <arguments>", where the
// target may be quoted and may name a shell alias (":name?params") that the
// registry maps to another target, any number of times.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

struct ShortcutTarget {
  std::u16string target;     // empty when the text names none or an alias has no entry
  std::u16string arguments;  // what follows the target, leading blanks removed
};

// The value that an alias (":name", params cut off) maps to, or none.
using AliasLookup = std::function<std::optional<std::u16string>(const std::u16string& alias)>;

// Follows the text after the first "#" through quotes and aliases. The target
// is returned as written (no folder added, no case change). A chain of more
// than 16 aliases counts as unresolvable (an alias naming itself would
// otherwise never end).
ShortcutTarget resolve_shortcut_text(std::u16string_view text, const AliasLookup& lookup);

// The registry's aliases: the string "1" under
// HKEY_LOCAL_MACHINE\Software\Microsoft\Shell\Rai\<alias>.
std::optional<std::u16string> registry_alias(const std::u16string& alias);

// The program a target names on this system, before lower-casing: a bare
// name is looked up in PATH (else taken as a file of the Windows folder,
// "\Windows\" + name); backslashes become slashes; an existing file is given
// with its symbolic links resolved.
std::u16string target_program(const std::u16string& target);

// The lower-case program path of a shortcut file, or empty when the file
// cannot be read or names no target. Logs "3. exe_path={...}".
std::u16string shortcut_exe_path(const std::u16string& lnk_path);
