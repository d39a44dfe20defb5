/*
 * Parses language files into the key-to-text map and serves lookups from it; reload_language
 * replaces map and path together, only after a successful read.
 */
#include "i18n/language_table.h"

#include "base/file.h"
#include "base/log.h"
#include "base/white_space.h"

namespace {

bool is_line_end(char16_t c) { return c == u'\r' || c == u'\n'; }
bool is_space(char16_t c) { return is_white_space(c); }
// Blanks separate a key from its text; they never end a line.
bool is_blank(char16_t c) { return is_space(c) && !is_line_end(c); }

}  // namespace

LanguageTexts parse_language_text(std::u16string_view text) {
  LanguageTexts texts;
  size_t i = 0;
  const size_t n = text.size();
  while (true) {
    while (i < n && is_space(text[i])) ++i;
    if (i >= n) break;
    const size_t key_start = i;
    while (i < n && !is_space(text[i]) && text[i] != u'=') ++i;
    const std::u16string_view key = text.substr(key_start, i - key_start);
    // After "=" the text starts at once, keeping its blanks; without "=", blanks before the text
    // are skipped. Example: "ok=  Yes" gives "  Yes", "ok Yes" gives "Yes".
    if (i < n && text[i] == u'=') {
      ++i;
    } else {
      while (i < n && is_blank(text[i])) ++i;
    }
    const size_t value_start = i;
    while (i < n && !is_line_end(text[i])) ++i;
    // A line starting with "=" has an empty key and is ignored.
    if (!key.empty()) texts.insert_or_assign(std::u16string(key), std::u16string(text.substr(value_start, i - value_start)));
  }
  return texts;
}

std::u16string LanguageTable::translate(std::u16string_view key) const {
  // std::less<> lets the view be looked up without building a string.
  const auto found = texts_.find(key);
  return found != texts_.end() ? found->second : std::u16string(key);
}

bool LanguageTable::reload_language(const std::u16string& path) {
  // Checked before reading, so an oversized file is never read in.
  if (File(path, File::mode_read).size() > kMaxLanguageFileBytes) {
    log() << "LanguageTable::reload_language " << path << " is larger than 4 MiB: refused\n";
    return false;
  }
  const std::optional<std::u16string> text = read_text(path, kMaxLanguageFileBytes);
  if (!text) return false;
  texts_ = parse_language_text(*text);
  language_path_ = path;
  return true;
}
