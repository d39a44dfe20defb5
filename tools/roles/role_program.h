// What a role program does: find the program for its role and become it.
#pragma once
#include <string>
#include <vector>

struct RoleRequest {
  std::string program;               // the role program's own name, for messages
  std::u16string role;               // registry value under the programs key
  std::string purpose;               // "send text messages", for messages
  std::string scheme;                // URL scheme of the desktop's default handler; may be empty
  std::vector<std::string> categories;  // else: the first application of these categories
  std::vector<std::string> extra_arguments;  // appended to a configured command
};

// The request of role program `name` ("messaging", "tasks", "phone",
// "uninstall") called with `args`; exits with status 2 and a message for a
// call it cannot serve.
RoleRequest role_request(const std::string& name, const std::vector<std::string>& args);

// What role program `name` does and how it is called.
std::string role_usage(const std::string& name);

// Replaces the process with the role's program. Returns only on failure,
// with the exit status: 2 when nothing is set up for the role, 126 when the
// program cannot run, 127 when it cannot be found. Says why on stderr.
int run_role(const RoleRequest& request);
