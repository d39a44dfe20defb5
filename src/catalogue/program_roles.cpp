/*
 * Looks up a role's command line in the registry and splits it into arguments; a missing value
 * gives none.
 */
#include "catalogue/program_roles.h"

#include "catalogue/command_line.h"
#include "platform/registry.h"

std::vector<std::u16string> role_command(const std::u16string& role) {
  std::u16string line;
  if (!read_string(kProgramsKey, role, line)) return {};
  return split_command_line(line);
}
