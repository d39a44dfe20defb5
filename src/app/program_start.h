// What every program with a window does before its screens: install the
// registry's log switch, read the command line, hand it to a running
// instance of the program, and open the display.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/program_options.h"
#include "app/script_player.h"
#include "platform/display.h"

struct ProgramStart {
  ProgramOptions options;
  std::unique_ptr<platform::Display> display;
  // Set when the program ends here: a launch handed over to the running
  // instance, whatever its arguments (0), a bad command line (2), --help (0),
  // no display (1).
  std::optional<int> exit_code;
};

using DisplayOpener = std::function<std::unique_ptr<platform::Display>(const ProgramOptions&, std::string& error)>;

// Errors go to stderr with the usage; the program `name` is the instance name.
ProgramStart start_program(const std::vector<std::string>& arguments, const std::u16string& name,
                           const DisplayOpener& open_display = open_program_display);
