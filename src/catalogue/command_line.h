// Parameters as one command-line text, split into arguments the way the
// original platform's programs split theirs: blanks separate, double quotes
// group, and backslashes escape only the quotes they precede.
#pragma once
#include <string>
#include <string_view>
#include <vector>

std::vector<std::u16string> split_command_line(std::u16string_view line);

// The text that split_command_line turns back into exactly `argument`.
std::u16string quote_argument(std::u16string_view argument);
