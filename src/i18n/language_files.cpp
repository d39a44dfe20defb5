/*
 * Finds, picks and loads ".lng" files of the program folder. Paths stay in the unexpanded
 * "%app_path%/" form and are expanded only for the existence check. program_folder_files feeds
 * both the language list and the case-insensitive lookup, and language_file_path is where a name
 * becomes a path, both for the start-up choice and for switching. The chosen name is read and
 * written as the "Language" value under language_registry_key.
 */
#include "i18n/language_files.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "base/log.h"
#include "base/paths.h"
#include "platform/registry.h"
#include "base/utf.h"
#include "i18n/language_names.h"

namespace {

constexpr std::u16string_view kFolder = u"%app_path%";
constexpr std::u16string_view kExtension = u".lng";
constexpr char16_t kValueName[] = u"Language";

// Only ASCII letters fold; every other character compares exactly.
char16_t fold_ascii(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

bool equal_ignoring_case(std::u16string_view a, std::u16string_view b) {
  return std::ranges::equal(a, b, [](char16_t x, char16_t y) { return fold_ascii(x) == fold_ascii(y); });
}

bool has_language_extension(std::u16string_view file_name) {
  // "German.LNG" matches, and so does a bare ".lng".
  return file_name.size() >= kExtension.size() &&
         equal_ignoring_case(file_name.substr(file_name.size() - kExtension.size()), kExtension);
}

std::u16string in_program_folder(std::u16string_view file_name) {
  return std::u16string(kFolder) + u"/" + std::u16string(file_name);
}

// Names of the regular files directly in the program folder, in scan order.
// In the installed layout the folder is the user's folder layered over the
// installed resources: a name found in both is listed once. An unreadable
// folder or entry ends or skips the scan quietly: it only means fewer
// languages to offer.
std::vector<std::u16string> program_folder_files() {
  std::vector<std::u16string> names;
  for (const std::u16string& layer : app_folder_layers()) {
    std::error_code error;
    std::filesystem::directory_iterator it(to_utf8(layer), error);
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
      std::error_code type_error;
      if (!it->is_regular_file(type_error)) continue;
      std::u16string name = from_utf8(it->path().filename().string());
      // A name already listed by an earlier layer is skipped, so the earlier layer keeps it.
      if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
    }
  }
  return names;
}

bool load_language_named(LanguageTable& table, const std::u16string& name) {
  const std::u16string path = language_file_path(name);
  // A refused name gives an empty path and fails without touching the table.
  return !path.empty() && table.reload_language(path);
}

}  // namespace

std::u16string language_registry_key(const std::u16string& registry_name) {
  return u"HKEY_CURRENT_USER\\Software\\ORBA\\" + registry_name;
}

std::vector<std::u16string> list_language_files() {
  std::vector<std::u16string> paths;
  for (const std::u16string& name : program_folder_files()) {
    if (has_language_extension(name)) paths.push_back(in_program_folder(name));
  }
  return paths;
}

std::u16string language_name_of(const std::u16string& path) {
  const size_t separator = path.find_last_of(u"/\\");
  // Example: "%app_path%/german.lng" gives "german"; only the last extension goes, so "a.b.lng"
  // gives "a.b".
  std::u16string name = separator == std::u16string::npos ? path : path.substr(separator + 1);
  const size_t dot = name.rfind(u'.');
  if (dot != std::u16string::npos) name.resize(dot);
  return name;
}

std::u16string language_file_path(const std::u16string& name) {
  // The name comes from the registry or a menu command: it may only pick a
  // file of the program folder, never reach outside it.
  if (name.find_first_of(std::u16string_view(u"/\\\0", 3)) != std::u16string::npos) {
    log() << "language_file_path refused {" << name << "}\n";
    return {};
  }
  const std::u16string file_name = name + std::u16string(kExtension);
  const std::u16string exact = in_program_folder(file_name);
  std::error_code error;
  if (std::filesystem::exists(to_utf8(expand_path(exact)), error)) return exact;
  // This scan lets the upper-case user_language_name, such as "RUSSIAN", find "russian.lng" when
  // no file has the exact name.
  for (const std::u16string& candidate : program_folder_files()) {
    if (equal_ignoring_case(candidate, file_name)) return in_program_folder(candidate);
  }
  // With no match the unexpanded exact path comes back, and the caller's load decides.
  return exact;
}

bool load_start_language(LanguageTable& table, const std::u16string& registry_name) {
  std::u16string chosen;
  // A failed read leaves an empty name, which is then tried like any other.
  if (!read_string(language_registry_key(registry_name), kValueName, chosen)) chosen.clear();
  if (load_language_named(table, chosen)) return true;
  if (load_language_named(table, user_language_name())) return true;
  if (load_language_named(table, u"english")) return true;
  // The last resort ignores names and takes the first file that loads.
  for (const std::u16string& path : list_language_files()) {
    if (table.reload_language(path)) return true;
  }
  return false;
}

bool language_count_above_one() { return list_language_files().size() > 1; }

bool switch_language(LanguageTable& table, const std::u16string& registry_name, const std::u16string& name) {
  const std::u16string path = language_file_path(name);
  // Comparing with the loaded path, not the name, makes switching to the current language a no-op
  // that writes nothing.
  if (path.empty() || path == table.language_path()) return false;
  if (!table.reload_language(path)) return false;
  // Stored only after the load succeeded, so a failed load leaves the stored name as it was.
  write_string(language_registry_key(registry_name), kValueName, name);
  return true;
}
