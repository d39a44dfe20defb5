// The bytes of a text file as this system writes them: FF FE, then UTF-16LE.
#pragma once
#include <string>
#include <string_view>

std::string utf16le_file_bytes(std::u16string_view text);
