/*
 * Registers the running program's folder as the launcher's install folder, unless the existing
 * entry still leads to the launcher program.
 */
#include "catalogue/launcher_install.h"

#include <string>

#include "catalogue/launch.h"
#include "base/log.h"
#include "base/paths.h"
#include "platform/registry.h"

void record_launcher_install_dir() {
  std::u16string installed;
  if (find_install_dir(kLauncherAppKey, kLauncherProgram, installed)) return;
  const std::u16string program = expand_path(u"%app_full_name%");
  const size_t slash = program.rfind(u'/');
  // No slash, or only the root slash, leaves no folder to record; for example, "/vantoro" is
  // skipped.
  if (slash == std::u16string::npos || slash == 0) return;
  const std::u16string folder = program.substr(0, slash);
  if (!write_string(std::u16string(u"HKEY_LOCAL_MACHINE\\Software\\Apps\\") + kLauncherAppKey, u"InstallDir", folder)) {
    log() << "record_launcher_install_dir: the registry refused {" << folder << "}\n";
  }
}
