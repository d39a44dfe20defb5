/*
 * Keeps the hidden keys as numbered key/value lines. Reading parses the bytes' text as a language
 * table and keeps the matching keys; writing reuses the favourites file's numbered lines and
 * replaces the file whole.
 */
#include "catalogue/hidden_programs.h"

#include <algorithm>

#include "base/file.h"
#include "base/text_bytes.h"
#include "catalogue/favorites_file.h"
#include "i18n/language_table.h"

namespace {

constexpr std::u16string_view kKey = u"hidden_name";

}  // namespace

std::u16string hidden_file_beside(const std::u16string& tasks_ini) {
  // Either separator counts; a path with none gives the bare file name.
  const size_t slash = tasks_ini.find_last_of(u"/\\");
  return (slash == std::u16string::npos ? std::u16string() : tasks_ini.substr(0, slash + 1)) + u"hidden.ini";
}

std::vector<std::u16string> read_hidden(std::string_view bytes) {
  std::vector<std::u16string> keys;
  for (const auto& [key, value] : parse_language_text(text_of_bytes(bytes))) {
    // A prefix test, so any number after the key reads.
    if (!key.starts_with(kKey) || value.empty()) continue;
    if (std::find(keys.begin(), keys.end(), value) == keys.end()) keys.push_back(value);
  }
  return keys;
}

bool write_hidden(const std::u16string& file, const std::vector<std::u16string>& keys) {
  return write_file_atomically(file, utf16le_file_bytes(numbered_lines(kKey, keys)));
}
