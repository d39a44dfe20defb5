/*
 * Builds the language page of a menu from the sorted language file paths and handles the two
 * language commands. A "Language" command only appends that page. A "Language#<name>" command
 * passes the name after the prefix to switch_language.
 */
#include "widgets/menu_panel/language_menu.h"

#include <algorithm>
#include <string_view>

#include "i18n/language_files.h"

namespace {

constexpr std::u16string_view kCommandPrefix = u"Language#";

}  // namespace

void append_language_page(const LanguageTable& table, std::vector<MenuEntry>& menu, const std::u16string& cancel_row) {
  std::vector<std::u16string> paths = list_language_files();
  std::ranges::sort(paths);
  // Without a current language path no row is checked, even when a file's name matches.
  const bool has_current = !table.language_path().empty();
  const std::u16string current = language_name_of(table.language_path());
  for (const std::u16string& path : paths) {
    MenuEntry entry;
    entry.text = language_name_of(path);
    entry.key = std::u16string(kCommandPrefix) + entry.text;
    entry.checked = has_current && entry.text == current;
    menu.push_back(std::move(entry));
  }
  MenuEntry cancel;
  cancel.key = u"Cancel";
  cancel.row = cancel_row;
  menu.push_back(std::move(cancel));
}

bool language_command(LanguageTable& table, const std::u16string& registry_name, const std::u16string& command,
                      std::vector<MenuEntry>& menu, const std::u16string& cancel_row) {
  if (command == u"Language") {
    append_language_page(table, menu, cancel_row);
    return false;
  }
  if (command.starts_with(kCommandPrefix)) {
    // The name is everything after "Language#", and switch_language's result is the answer.
    return switch_language(table, registry_name, command.substr(kCommandPrefix.size()));
  }
  // Any other command is ignored and reports no change.
  return false;
}
