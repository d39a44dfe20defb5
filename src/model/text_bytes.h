// The catalogue's files: the bytes of a text file as this system writes and
// reads them (FF FE, then UTF-16LE), and writing a file only when it changes.
#pragma once
#include <string>
#include <string_view>

std::string utf16le_file_bytes(std::u16string_view text);

// The text of a file's bytes as the system reads text files: UTF-16LE after
// an FF FE mark when the size is even, else each byte widened to the code
// unit of the same value.
std::u16string file_bytes_text(std::string_view bytes);

// Writes the bytes through a temporary file and a rename, unless the file
// already holds exactly them: the catalogue saves after every scan, and most
// scans change nothing. True when the file holds the bytes afterwards.
bool write_file_if_changed(const std::u16string& name, std::string_view bytes);
