// The phone programs that the launcher starts by their original names are
// system programs of this platform in %windows% (the application folder's
// "system" folder): one table maps the names.
#pragma once
#include <string>
#include <string_view>

struct SystemProgram {
  std::u16string_view original;  // the name the launcher's screens use
  std::u16string_view file;      // the program in %windows%
};

inline constexpr SystemProgram kSystemPrograms[] = {
    {u"ctlpnl.exe", u"vantoro-control-panel"},  // runs "library,number" applets
    {u"Tmail.exe", u"vantoro-messaging"},       // -service "SMS": text messages; no parameters: e-mail
    {u"poutlook.exe", u"vantoro-tasks"},        // "tasks"
    {u"cprog.exe", u"vantoro-phone"},
    {u"unload.exe", u"vantoro-uninstall"},      // the registered name of the program to remove
};

// "%windows%/cprog.exe", "\Windows\unload.exe" ... (folder and name in any
// case) become "%windows%/" + the program's file; other names are returned
// unchanged.
std::u16string system_program_path(const std::u16string& file);
