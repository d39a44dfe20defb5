/*
 * Looks up a role's command line under kProgramsKey and splits it into words; empty when the role
 * is unset.
 */
#include "model/program_roles.h"

#include "model/command_line.h"
#include "model/registry.h"

std::vector<std::u16string> role_command(const std::u16string& role) {
  std::u16string line;
  if (!read_string(kProgramsKey, role, line)) return {};
  return split_command_line(line);
}
