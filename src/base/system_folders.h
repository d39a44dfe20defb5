// The special folders that the path macros name, by their platform numbers,
// and the two layouts of the program's own folders: portable (everything in
// the application folder) and installed under a prefix.
#pragma once
#include <string>

enum SpecialFolder {
  folder_programs = 2,        // %programs%
  folder_personal = 5,        // %my_documents%
  folder_startup = 7,         // %startup%
  folder_start_menu = 11,     // %start_menu%
  folder_windows = 36,        // %windows%
  folder_program_files = 38,  // %program_files%
};

// The folder for `folder_id` with the application folder `app_path`; the
// empty string for a number it does not know. Looked up on every call.
// With an installation prefix the program's folders are those of the
// installed layout: the system programs and plug-ins in
// <prefix>/lib/vantoro/system, the program files in <prefix>/lib.
std::u16string special_folder(int folder_id, const std::u16string& app_path,
                              const std::u16string& installed_prefix = {});

// The installed layout: a module in <prefix>/bin, <prefix>/lib/vantoro or
// <prefix>/lib/vantoro/system, with the resources in <prefix>/share/vantoro.
// The prefix, or empty for the portable layout.
std::u16string installation_prefix(const std::u16string& module_folder);
// <prefix>/share/vantoro: the installed resources (skins, languages, help).
std::u16string installed_resources(const std::u16string& prefix);
// $XDG_DATA_HOME/vantoro: the user's own files, layered over the resources.
std::u16string user_app_folder();
