// Text in the form a search compares it in, so that what a person types
// finds what they see: case and accents do not count ("Écran" and "ecran",
// "Ёлка" and "елка" are alike), compatibility forms are unified, and every
// run of characters that are neither letters nor digits becomes one blank,
// so that words start at the text's start or after a blank
// ("org.gnome.Calculator" is "org gnome calculator").
#pragma once
#include <string>
#include <string_view>

namespace platform {

std::u16string search_form(std::u16string_view text);

}  // namespace platform
