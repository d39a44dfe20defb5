// The special folders that the path macros name, by their platform numbers.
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
std::u16string special_folder(int folder_id, const std::u16string& app_path);
