// The programs and settings the user hid from the list ("hidden.ini" beside
// the favourites file): one "hidden_name<i>", TAB, key line each, the key
// being what names a favourite (the program's shortcut, the applet's id),
// UTF-16LE after FF FE. Written whole to a temporary file and renamed, so a
// crash leaves the old file or the new one.
#pragma once
#include <string>
#include <string_view>
#include <vector>

// The file beside `tasks_ini`.
std::u16string hidden_file_beside(const std::u16string& tasks_ini);

// The keys of the file's bytes, each once, in the file's order; lines of
// other keys and empty values are skipped.
std::vector<std::u16string> read_hidden(std::string_view bytes);

// Writes the keys; false when the file could not be written.
bool write_hidden(const std::u16string& file, const std::vector<std::u16string>& keys);
