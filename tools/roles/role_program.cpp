/*
 * Turns a role program's name and arguments into a request and carries it out. role_request sets
 * the registry role, a purpose for messages, and a fallback: a URL scheme or desktop categories.
 * run_role first tries the command configured for the role through role_command, then the
 * desktop's default handler, and otherwise prints how to configure one. become replaces the
 * process with execv and returns an exit status only when that fails. role_usage writes the help
 * text.
 */
#include "role_program.h"

#include <strings.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "catalogue/program_roles.h"
#include "platform/default_applications.h"
#include "platform/process_launcher.h"
#include "base/utf.h"

namespace {

// Ends the process with status 2, so role_request never returns for a call it cannot serve.
[[noreturn]] void usage(const std::string& program, const char* text) {
  fprintf(stderr, "%s: %s\n", program.c_str(), text);
  exit(2);
}

// argv must be non-empty, since argv[0] is looked up. A failed chdir is only reported and the exec
// still goes ahead. argv is taken by value because execv needs mutable char pointers; they point
// into this copy, which lives through the call. 127 means the program was not found, and 126 means
// execv returned.
int become(const std::string& role_program, std::vector<std::string> argv, const std::string& folder = {}) {
  const std::string program = platform::find_program(argv[0]);
  if (program.empty()) {
    fprintf(stderr, "%s: the program \"%s\" cannot be found\n", role_program.c_str(), argv[0].c_str());
    return 127;
  }
  if (!folder.empty() && chdir(folder.c_str()) != 0)
    fprintf(stderr, "%s: cannot enter %s: %s\n", role_program.c_str(), folder.c_str(), strerror(errno));
  std::vector<char*> args;
  for (std::string& arg : argv) args.push_back(arg.data());
  args.push_back(nullptr);
  execv(program.c_str(), args.data());
  fprintf(stderr, "%s: cannot run %s: %s\n", role_program.c_str(), program.c_str(), strerror(errno));
  return 126;
}

// A scheme takes precedence over categories. uninstall has neither, so it can only run a
// configured command.
std::optional<platform::DesktopEntry> default_handler(const RoleRequest& request) {
  if (!request.scheme.empty()) return platform::default_application("x-scheme-handler/" + request.scheme);
  if (!request.categories.empty()) return platform::application_in_categories(request.categories);
  return std::nullopt;
}

}  // namespace

RoleRequest role_request(const std::string& name, const std::vector<std::string>& args) {
  RoleRequest request;
  request.program = "vantoro-" + name;
  if (name == "messaging") {
    // -service "SMS" asks for text messages; no parameters for e-mail.
    const bool sms = args.size() == 2 && args[0] == "-service" && strcasecmp(args[1].c_str(), "SMS") == 0;
    request.role = sms ? u"SMS" : u"EMail";
    request.purpose = sms ? "send text messages" : "send e-mail";
    request.scheme = sms ? "sms" : "mailto";
  } else if (name == "tasks") {
    request.role = u"Tasks";
    request.purpose = "show the running tasks";
    request.categories = {"System", "Monitor"};
  } else if (name == "phone") {
    request.role = u"Phone";
    request.purpose = "make calls";
    request.scheme = "tel";
  } else if (name == "uninstall") {
    // Exactly one non-empty argument; it is later appended to the configured command.
    if (args.size() != 1 || args[0].empty()) usage(request.program, "usage: vantoro-uninstall <registered name>");
    request.role = u"Uninstall";
    request.purpose = "uninstall programs";
    request.extra_arguments = args;
  } else {
    usage(request.program, "unknown role program");
  }
  return request;
}

// Any name other than the first three gets the uninstall text.
std::string role_usage(const std::string& name) {
  std::string call = "vantoro-" + name;
  std::string what;
  if (name == "messaging") {
    call += " [-service \"SMS\"]";
    what = "the program set for \"SMS\" (with -service \"SMS\") or for \"EMail\", else the desktop's\n"
           "handler of sms: or mailto: links";
  } else if (name == "tasks") {
    what = "the program set for \"Tasks\", else the desktop's first System or Monitor program";
  } else if (name == "phone") {
    what = "the program set for \"Phone\", else the desktop's handler of tel: links";
  } else {
    call += " <registered name>";
    what = "the program set for \"Uninstall\" with the program's registered name";
  }
  const std::string key = to_utf8(kProgramsKey);
  return "usage: " + call + "\n\nStarts " + what + ".\nPrograms are set as command lines under " + key +
         ", for example:\n  vantoro-reg set \"" + key + "\" Tasks sz \"htop\"\n";
}

// Extra arguments go only to a configured command. A desktop handler gets at most the bare scheme
// as its URL and runs in the entry's working directory. 126 means the entry's Exec line gave no
// command, and 2 means nothing matched at all.
int run_role(const RoleRequest& request) {
  std::vector<std::string> command;
  for (const std::u16string& word : role_command(request.role)) command.push_back(to_utf8(word));
  if (!command.empty()) {
    command.insert(command.end(), request.extra_arguments.begin(), request.extra_arguments.end());
    return become(request.program, command);
  }
  if (const std::optional<platform::DesktopEntry> entry = default_handler(request)) {
    // Only the scheme and a colon, for example "tel:".
    const std::vector<std::string> urls = request.scheme.empty() ? std::vector<std::string>{}
                                                                 : std::vector<std::string>{request.scheme + ":"};
    if (std::optional<std::vector<std::string>> handler = platform::entry_command(*entry, urls))
      return become(request.program, *handler, entry->working_dir);
    fprintf(stderr, "%s: the desktop entry %s has no usable Exec line\n", request.program.c_str(), entry->file.c_str());
    return 126;
  }
  const std::string role = to_utf8(request.role);
  const std::string key = to_utf8(kProgramsKey);
  // The temporary string built for the scheme clause lives until the end of the full expression,
  // so its c_str stays valid during fprintf.
  fprintf(stderr,
          "%s: nothing is set up to %s: no program is configured as \"%s\" under %s%s.\n"
          "Set one with: vantoro-reg set \"%s\" %s sz \"<command line>\"\n",
          request.program.c_str(), request.purpose.c_str(), role.c_str(), key.c_str(),
          request.scheme.empty() ? "" : (" and the desktop has no handler for " + request.scheme + ": links").c_str(),
          key.c_str(), role.c_str());
  return 2;
}
