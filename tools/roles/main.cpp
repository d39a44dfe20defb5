// A role program: VANTORO_ROLE_PROGRAM names the role it plays.
#include <string>
#include <vector>

#include "role_program.h"
#include "base/log.h"
#include "platform/registry.h"

int main(int argc, char** argv) {
  set_log_switch(&log_switch_in_registry);
  const std::vector<std::string> args(argv + 1, argv + argc);
  return run_role(role_request(VANTORO_ROLE_PROGRAM, args));
}
