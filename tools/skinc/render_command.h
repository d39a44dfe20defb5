// vantoro-skinc --render: builds one named node of a skin as a form, lays it
// out at a size and writes the frame as a PNG, to look at a skin without the
// launcher.
#pragma once
#include <string_view>
#include <vector>

// The usage lines of the command, for the tool's help text.
extern const char render_usage[];

// args: SKIN NODE WIDTHxHEIGHT OUT.png [--lang FILE] [--dpi N]. Returns the
// exit status: 0, 1 when something could not be read, built or written, 2 for
// bad arguments; messages go to standard error.
int run_render(const std::vector<std::string_view>& args);
