// The uninstallers of this platform and who can act on which name:
//   "flatpak:user:<app id>", "flatpak:system:<app id>"  flatpak uninstall
//   "dpkg:<package>"                                    PackageKit
// Names of the installer's registry records need the configured uninstaller
// role or the configuration service, which also take any other name first.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/package_kit.h"

// What the scan knows of the uninstallers present now.
struct Uninstallers {
  bool configured = false;   // an "Uninstall" role program or the configuration service
  bool flatpak = false;      // the flatpak program is on PATH
  bool packagekit = false;   // PackageKit is on the system bus

  // Looks at the machine: the roles, PATH, the system bus.
  static Uninstallers present();
  // Some uninstaller here can act on `name`.
  bool can_act(const std::u16string& name) const;
};

// The flatpak name of an exported application: the user's installation when
// its desktop entry lies below $XDG_DATA_HOME, else the system's.
std::u16string flatpak_uninstall_name(const std::string& app_id, const std::string& entry_file);

// What the confirmation shows before a package goes: its name and how many
// other packages go with it (a configured uninstaller gets the name as it
// stands). No value when the package manager cannot say, in which case
// removal is not offered.
struct RemovalSummary {
  std::u16string package;
  size_t others = 0;
};
std::optional<RemovalSummary> removal_summary(const std::u16string& name);

// Runs the flatpak or PackageKit removal of `name` to its end (on the
// uninstall worker). Unless it was removed, a log line says why.
platform::RemovalEnd uninstall_natively(const std::u16string& name);
