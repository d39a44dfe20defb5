// vantoro-control-panel "library,number": opens one applet of a control-panel
// plug-in of the system folder (the folder this program lives in).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/applet_library.h"
#include "base/log.h"
#include "platform/registry.h"

namespace {

// Statuses as the help text lists them.
enum Status { opened = 0, applet_failed = 1, usage = 2, library_failed = 3 };

int fail(Status status, const std::string& message) {
  fprintf(stderr, "vantoro-control-panel: %s\n", message.c_str());
  return status;
}

// A plain file name of the system folder, never a path elsewhere.
bool plain_library_name(const std::string& name) {
  // Only a name longer than ".cpl" that ends in it, with no slash and no leading dot, passes, so
  // "../x.cpl" and "a/b.cpl" never reach the folder join.
  return name.size() > 4 && name.find('/') == std::string::npos && name[0] != '.' &&
         name.compare(name.size() - 4, 4, ".cpl") == 0;
}

}  // namespace

constexpr const char* kUsage =
    "usage: vantoro-control-panel <library>.cpl,<number>\n"
    "\n"
    "Opens one applet of a control-panel plug-in of the folder this program\n"
    "lives in, for example cplmain.cpl,16 (the clock).\n"
    "Exit status: 0 opened, 1 the applet failed, 2 wrong usage, 3 the plug-in\n"
    "cannot be loaded.\n";

int main(int argc, char** argv) {
  set_log_switch(&log_switch_in_registry);
  if (argc == 2 && std::string(argv[1]) == "--help") {
    fputs(kUsage, stdout);
    return opened;
  }
  if (argc != 2) return fail(usage, "usage: vantoro-control-panel <library>.cpl,<number>");
  const std::string id = argv[1];
  // The last comma splits the id: "cplmain.cpl,16" gives "cplmain.cpl" and 16; with no comma the
  // library is empty and the number -1, and both are refused below.
  const size_t comma = id.rfind(',');
  const std::string library = comma == std::string::npos ? std::string() : id.substr(0, comma);
  char* end = nullptr;
  const long number = comma == std::string::npos ? -1 : strtol(id.c_str() + comma + 1, &end, 10);
  // end must lie past at least one digit and at the string's end, so "x.cpl," and "x.cpl,16a"
  // fail; a number above INT32_MAX fails here, before the cast to int32_t.
  if (!plain_library_name(library) || number < 0 || number > INT32_MAX || !end || *end || end == id.c_str() + comma + 1)
    return fail(usage, "\"" + id + "\" is not an applet id such as cplmain.cpl,16");

  // The plug-in is looked up beside this program's executable, resolved through /proc/self/exe.
  const std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  using platform::AppletLibrary;
  AppletLibrary::OpenError error{};
  std::string detail;
  const std::unique_ptr<AppletLibrary> plugin = AppletLibrary::open((folder / library).string(), error, detail);
  if (!plugin) {
    // Two open errors get a fixed reason; any other keeps the detail that open gave.
    if (error == AppletLibrary::OpenError::no_entry) detail = "it has no CPlApplet entry";
    if (error == AppletLibrary::OpenError::wrong_version) detail = "it was built for another plug-in interface";
    return fail(library_failed, "cannot load " + library + ": " + detail);
  }
  if (!plugin->init()) return fail(library_failed, library + " refused to start");
  const auto applet = static_cast<int32_t>(number);
  // init has already run, so the plug-in gets exit before the failure is reported.
  if (applet >= plugin->count()) {
    plugin->exit();
    return fail(usage, library + " has no applet number " + std::to_string(applet));
  }
  const platform::AppletInquiry answer = plugin->inquire(applet, 48);
  // The inquiry's data value goes back with the double click and the stop, and stop and exit run
  // whatever the click gave.
  const bool done = plugin->double_click(applet, answer.data);
  plugin->stop(applet, answer.data);
  plugin->exit();
  return done ? opened : fail(applet_failed, "the applet " + id + " could not be opened");
}
