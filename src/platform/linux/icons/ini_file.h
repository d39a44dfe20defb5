// The small key files of the desktop (index.theme, settings.ini,
// kdeglobals): "[Group]" lines and "key=value" lines, "#" comments. They come
// from any theme or setting installed on the system or in the user's home, so
// they are read with a size bound and parsed with bounds checks.
#pragma once
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

using IniGroups = std::map<std::string, std::map<std::string, std::string>>;

// A key file larger than this is not one of the desktop's key files: refused.
inline constexpr size_t kMaxKeyFileBytes = 1 << 20;

// Blanks, tabs and carriage returns cut from both ends.
std::string trim_blanks(std::string text);

// Every group of the text with its keys (a later key of a group wins); lines
// without "=" are skipped.
IniGroups parse_ini(std::string_view text);

// The whole file; nothing when it cannot be read or is larger than
// kMaxKeyFileBytes.
std::optional<std::string> read_key_file(const std::string& path);

// parse_ini of the file; an unreadable or too large file has no groups.
IniGroups read_ini(const std::string& path);

// The value of `key` in `group`, or empty.
std::string ini_value(const IniGroups& groups, const std::string& group, const std::string& key);

}  // namespace platform
