// What the user is told when the launcher's skins cannot be used: the text of
// the key "NoSkins" in the language loaded, or, without one, a fixed text in
// both languages.
#pragma once
#include <string>

class LanguageTable;
namespace skin {
class Error;
}

// Skins missing or damaged, in the table's language (the fixed text when the
// table has no "NoSkins").
std::u16string no_skins_text(const LanguageTable& language);
// The same before the main skin's language is chosen: in the language that
// start-up would choose, if any loads.
std::u16string no_skins_text_at_start();
// A skin that lacks a part the screens need: the same, with the part named
// on a line of its own (and in the log).
std::u16string incomplete_skin_text(const skin::Error& error, const std::u16string& no_skins);
