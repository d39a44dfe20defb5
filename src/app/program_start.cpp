#include "app/program_start.h"

#include <cstdio>

#include "app/application.h"
#include "base/log.h"
#include "base/utf.h"
#include "platform/registry.h"

namespace {

std::u16string joined(const std::vector<std::string>& arguments) {
  std::string text;
  for (size_t i = 0; i < arguments.size(); ++i) text += (i ? " " : "") + arguments[i];
  return from_utf8(text);
}

}  // namespace

ProgramStart start_program(const std::vector<std::string>& arguments, const std::u16string& name,
                           const DisplayOpener& open_display) {
  set_log_switch(&log_switch_in_registry);
  ProgramStart start;
  std::string error;
  const bool usable = parse_program_options(arguments, start.options, error);
  // A later launch hands over whatever its arguments are (a second launch
  // never shows an error): options it cannot use travel as plain text.
  const bool plain = usable && !start.options.help;
  if (Application::show_running_instance(plain ? start.options.command_line : joined(arguments), name)) {
    start.exit_code = 0;
    return start;
  }
  if (!usable) {
    std::fputs(error.c_str(), stderr);  // the error ends with the usage
    start.exit_code = 2;
    return start;
  }
  if (start.options.help) {
    std::fputs(program_usage().c_str(), stdout);
    start.exit_code = 0;
    return start;
  }
  start.display = open_display(start.options, error);
  if (!start.display) {
    std::fprintf(stderr, "%s\n", error.c_str());
    start.exit_code = 1;
  }
  return start;
}
