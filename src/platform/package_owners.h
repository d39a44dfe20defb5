// Which installed package brought a program file: the package manager's file
// lists (dpkg's /var/lib/dpkg/info/*.list, or $DPKG_ADMINDIR/info). The
// answers are kept in $XDG_CACHE_HOME/vantoro/package-owners until the
// package database changes, because reading every file list is slow.
#pragma once
#include <map>
#include <string>
#include <vector>

namespace platform {

// Owner "dpkg:<package>" of each program; paths are compared in ASCII lower
// case (the catalogue keeps its program paths in lower case) and /bin, /sbin
// and /lib* also match below /usr. Programs no package owns are left out.
std::map<std::string, std::string> package_owners(const std::vector<std::string>& programs);

}  // namespace platform
