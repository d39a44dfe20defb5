// Starting programs and opening files (never through a shell), finding the
// programs of sibling products through their install key, and the file
// facts used to test that a file exists.
#pragma once
#include <cstdint>
#include <string>

#include "device/date_time.h"

// Starts `file` (path macros allowed) with `parameters`:
// - the phone programs of the system table become the system programs;
// - a desktop entry starts by its Exec line (the parameters, split, are its files);
// - a ".lnk" shortcut starts its target with its own and the given arguments;
// - an executable file starts with the parameters split as a command line;
// - a URL, a folder or any other file opens with the desktop's opener.
// The child runs detached. False when nothing could be started.
bool execute_file(const std::u16string& file, const std::u16string& parameters);
// Starts the action `action_id` of the desktop entry `entry_file` (its own
// Exec, never through a shell). False when the entry or the action is gone
// or nothing could be started.
bool execute_action(const std::u16string& entry_file, const std::string& action_id);

// The file's path when the installer registered `app_key` under
// HKEY_LOCAL_MACHINE\Software\Apps\ with an "InstallDir" and the file exists
// there. `out` receives "<InstallDir>\<file_name>" whenever InstallDir is set.
bool find_install_dir(const std::u16string& app_key, const std::u16string& file_name, std::u16string& out);

constexpr uint32_t kFileNotFound = 0xFFFFFFFF;       // FileInfo::attributes of a missing file
constexpr uint32_t kAttributeReadOnly = 0x01;
constexpr uint32_t kAttributeHidden = 0x02;          // the name begins with "."
constexpr uint32_t kAttributeDirectory = 0x10;
constexpr uint32_t kAttributeArchive = 0x20;         // every plain file

// Error numbers as the original platform reports them.
constexpr uint32_t kErrorFileNotFound = 2;
constexpr uint32_t kErrorPathNotFound = 3;
constexpr uint32_t kErrorAccessDenied = 5;
constexpr uint32_t kErrorGeneral = 31;

struct FileInfo {
  std::u16string path;                  // as passed in
  uint32_t attributes = kFileNotFound;
  uint32_t last_error = 0;              // 0 when found
  uint32_t size = 0;                    // low 32 bits
  DateTime created;                     // local time; the change time where the birth time is unknown
  DateTime modified;
};

// Facts of a file or folder; one trailing "\" or "/" is ignored.
FileInfo file_info(const std::u16string& path);
