// The programs that can be uninstalled, by their lower-case executable path:
// the installer's records in the registry, then the package manager's owners.
#pragma once
#include <map>
#include <string>
#include <vector>

using InstalledPrograms = std::map<std::u16string, std::u16string>;

// For every sub-key K of HKEY_LOCAL_MACHINE\Security\AppInstall\ and every
// value name V of its "ExecutableFiles" key: lower-case(V) -> K (a later K
// wins for the same V). Logs one line per entry.
InstalledPrograms registered_programs();

// The package owners ("dpkg:<package>") of those `programs` (lower case) that
// have one.
InstalledPrograms packaged_programs(const std::vector<std::u16string>& programs);
