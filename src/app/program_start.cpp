#include "app/program_start.h"

#include <cstdio>

#include "app/application.h"
#include "base/log.h"
#include "platform/registry.h"

ProgramStart start_program(const std::vector<std::string>& arguments, const std::u16string& name,
                           const DisplayOpener& open_display) {
  set_log_switch(&log_switch_in_registry);
  ProgramStart start;
  std::string error;
  if (!parse_program_options(arguments, start.options, error)) {
    std::fprintf(stderr, "%s\n%s", error.c_str(), program_usage().c_str());
    start.exit_code = 2;
    return start;
  }
  if (Application::show_running_instance(start.options.command_line, name)) {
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
