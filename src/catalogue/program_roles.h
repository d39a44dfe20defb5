// The programs the user chose for the phone's roles, as command lines in
// the registry under HKEY_CURRENT_USER\Software\ORBA\Vantoro\Programs:
//   "SMS", "EMail", "Tasks", "Phone"  the role programs' programs
//   "Uninstall"                        removes a program; gets its registered name
//   "ConfigService"                    the configuration service: reads a
//                                      provisioning document on its standard
//                                      input, writes the result document to its
//                                      standard output, exits with 0 on success
#pragma once
#include <string>
#include <vector>

inline constexpr char16_t kProgramsKey[] = u"HKEY_CURRENT_USER\\Software\\ORBA\\Vantoro\\Programs";

// The role's command line split into arguments; empty when none is set.
std::vector<std::u16string> role_command(const std::u16string& role);
