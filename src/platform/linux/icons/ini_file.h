// The small key files of the desktop (index.theme, settings.ini,
// kdeglobals): "[Group]" lines and "key=value" lines, "#" comments.
#pragma once
#include <map>
#include <string>

namespace platform {

using IniGroups = std::map<std::string, std::map<std::string, std::string>>;

// Blanks, tabs and carriage returns cut from both ends.
std::string trim_blanks(std::string text);

// Every group of the file with its keys (a later key of a group wins); an
// unreadable file has none.
IniGroups read_ini(const std::string& path);

// The value of `key` in `group`, or empty.
std::string ini_value(const IniGroups& groups, const std::string& group, const std::string& key);

}  // namespace platform
