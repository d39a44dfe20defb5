// The language files of the program folder ("%app_path%/<name>.lng"): the
// start-up choice, the language list of the main menu and switching language.
// The chosen name is the string "Language" under the program's registry key.
#pragma once
#include <string>
#include <vector>

#include "i18n/language_table.h"

// "HKEY_CURRENT_USER\Software\ORBA\" + registry_name.
std::u16string language_registry_key(const std::u16string& registry_name);

// Paths ("%app_path%/" + file name) of the regular files matching "*.lng"
// directly in the program folder, in the order the directory scan gives them.
std::vector<std::u16string> list_language_files();

// A language's name: the file name of path without folder and extension.
std::u16string language_name_of(const std::u16string& path);

// "%app_path%/" + name + ".lng"; when that file does not exist, the file of
// the program folder whose name matches it ignoring case, if any. Empty for a
// name that is not a plain file name (holds a separator or a NUL).
std::u16string language_file_path(const std::u16string& name);

// Start-up choice: the registry's language, the user's system language,
// "english", then every language file in scan order; the first that loads
// wins. False when none loads.
bool load_start_language(LanguageTable& table, const std::u16string& registry_name);

// True when the program folder holds two or more language files.
bool language_count_above_one();

// Switches to the language file `name` unless it is the current one, storing
// the name in the registry. True only when the language changed.
bool switch_language(LanguageTable& table, const std::u16string& registry_name, const std::u16string& name);
