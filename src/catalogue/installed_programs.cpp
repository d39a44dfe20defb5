/*
 * Builds maps from executable path to owner: one from the installer's registry records, one from
 * the package manager's answer for the given paths, converting between UTF-16 and UTF-8 at the
 * platform calls.
 */
#include "catalogue/installed_programs.h"

#include "base/log.h"
#include "platform/registry.h"
#include "platform/package_owners.h"
#include "platform/text_case.h"
#include "base/utf.h"

namespace {

const std::u16string kAppInstall = u"HKEY_LOCAL_MACHINE\\Security\\AppInstall\\";

}  // namespace

InstalledPrograms registered_programs() {
  InstalledPrograms programs;
  for (const std::u16string& name : enum_subkeys(kAppInstall))
    for (const std::u16string& exe : enum_values(kAppInstall + name + u"\\ExecutableFiles\\"))
      programs[platform::lower_case(exe)] = name;
  return programs;
}

InstalledPrograms packaged_programs(const std::vector<std::u16string>& programs) {
  std::vector<std::string> paths;
  paths.reserve(programs.size());
  for (const std::u16string& program : programs) paths.push_back(to_utf8(program));
  InstalledPrograms owners;
  for (const auto& [path, owner] : platform::package_owners(paths))
    owners[from_utf8(path)] = from_utf8(owner);
  return owners;
}
