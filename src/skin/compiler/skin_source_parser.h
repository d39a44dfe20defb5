// Reads the text form of a skin (UTF-8) into a SkinSource. The syntax is
// described in skins/README.md.
#pragma once
#include <string_view>
#include <vector>

#include "skin/compiler/skin_source.h"

// Stops at the first error (false, `error` set). Font descriptions that do
// not give all five fields are accepted with a warning.
bool parse_skin_source(std::string_view text, SkinSource& source, SkinSourceError& error,
                       std::vector<SkinSourceError>& warnings);

// A picture name is a path relative to the skin's folder, without extension:
// not empty, not absolute, no ".." step, no ".bmp" ending. The message says
// what is wrong, or is empty.
std::string check_picture_name(std::u16string_view name);
