// The language page of a menu: one row per language file and the command
// each row carries.
#pragma once
#include <string>
#include <vector>

#include "i18n/language_table.h"
#include "widgets/menu_panel/menu_entry.h"

// Appends one entry per language file (sorted by path, the current one
// checked), each keyed "Language#<name>", and then "Cancel" with row cancel_row.
void append_language_page(const LanguageTable& table, std::vector<MenuEntry>& menu, const std::u16string& cancel_row);

// "Language": appends the language page to `menu`.
// "Language#<name>": switches to that language unless it is the current one,
// storing the name in the registry. True only when the language changed.
bool language_command(LanguageTable& table, const std::u16string& registry_name, const std::u16string& command,
                      std::vector<MenuEntry>& menu, const std::u16string& cancel_row);
