// A role program: VANTORO_ROLE_PROGRAM names the role it plays.
#include <cstdio>
#include <string>
#include <vector>

#include "role_program.h"
#include "base/log.h"
#include "platform/registry.h"

int main(int argc, char** argv) {
  set_log_switch(&log_switch_in_registry);
  const std::vector<std::string> args(argv + 1, argv + argc);
  // Asked for help, a role program never starts anything.
  for (const std::string& arg : args) {
    if (arg == "--help") {
      fputs(role_usage(VANTORO_ROLE_PROGRAM).c_str(), stdout);
      return 0;
    }
  }
  return run_role(role_request(VANTORO_ROLE_PROGRAM, args));
}
