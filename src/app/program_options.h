// The launcher's command-line options:
//   --size WxH           the emulated screen (default 480x800)
//   --dpi N              its vertical dots per inch (default 96; 192 doubles the skins);
//                        with --fullscreen it overrides the real screen's density
//   --fullscreen         use the real screen instead of an emulated one
//   --screenshot FILE    write a PNG of the screen after start-up, or after the script
//   --script FILE        replay input from FILE (script.h), then end
//   --help               the usage
// Every other argument belongs to the command line the launcher interprets
// ("autorun"); "--" ends the options.
#pragma once
#include <string>
#include <vector>

#include "platform/display.h"

struct ProgramOptions {
  platform::DisplayOptions display;
  std::string screenshot;  // UTF-8 path, empty for none
  std::string script;      // UTF-8 path, empty for none
  std::u16string command_line;  // the other arguments joined by single blanks
  bool help = false;            // --help was given
};

// False, with a message for the user in `error` (the usage included), for an
// unknown option or a bad value.
bool parse_program_options(const std::vector<std::string>& arguments, ProgramOptions& out, std::string& error);
// The options, the command line and the keys.
std::string program_usage();
