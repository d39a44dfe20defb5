// The language table: text keys of skins and screens mapped to the texts of
// one language, filled from a ".lng" file. `Properties` derives from it.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

// A language file holds a few hundred short texts; one larger than this is
// not a language file and is refused.
inline constexpr int64_t kMaxLanguageFileBytes = 4 << 20;

using LanguageTexts = std::map<std::u16string, std::u16string, std::less<>>;

// Parses language-file text: one "key=text" or "key text" entry per line
// (lines end at CR or LF), trailing blanks kept, no escapes, later keys win.
LanguageTexts parse_language_text(std::u16string_view text);

class LanguageTable {
 public:
  LanguageTable() = default;
  virtual ~LanguageTable() = default;
  LanguageTable(const LanguageTable&) = default;
  LanguageTable& operator=(const LanguageTable&) = default;

  // The text for key, or key itself when the table has no entry for it.
  std::u16string translate(std::u16string_view key) const;

  // Refills the whole table from the file at path (path macros allowed) and
  // remembers path. False when the file cannot be read or is larger than
  // kMaxLanguageFileBytes (logged); the previous table and path then stay in
  // force.
  bool reload_language(const std::u16string& path);

  // Path the table was last filled from, as given to reload_language; empty
  // until a file loaded.
  const std::u16string& language_path() const { return language_path_; }
  const LanguageTexts& texts() const { return texts_; }

 protected:
  LanguageTexts texts_;
  std::u16string language_path_;
};
