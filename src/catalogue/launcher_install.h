// The launcher's installer entry, by which the Today item finds the launcher:
// "InstallDir" under HKEY_LOCAL_MACHINE\Software\Apps\ORBA Vantoro names the
// folder that holds the launcher program.
#pragma once

inline constexpr char16_t kLauncherAppKey[] = u"ORBA Vantoro";
// The launcher program's file name in that folder.
inline constexpr char16_t kLauncherProgram[] = u"vantoro";

// Records the folder of the running program as the launcher's install
// folder, unless the entry already names a folder that holds the launcher
// program (another installation keeps its entry while it is there).
void record_launcher_install_dir();
