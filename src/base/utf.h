// Conversions between the system's UTF-16 text and UTF-8, used only at the
// OS boundary (file names, process arguments, environment, SDL, terminal).
#pragma once
#include <string>
#include <string_view>



// Ill-formed input (a lone surrogate, a bad UTF-8 sequence) becomes U+FFFD;
// nothing is dropped silently and nothing is read past the end.
std::string to_utf8(std::u16string_view text);
std::u16string from_utf8(std::string_view text);


