#include "today/module_path.h"

#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>

#include "base/log.h"
#include "base/paths.h"
#include "base/utf.h"

bool use_library_as_module() {
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&use_library_as_module), &info) || !info.dli_fname) {
    log() << "use_library_as_module: the library's file is unknown\n";
    return false;
  }
  char real[PATH_MAX];
  if (!realpath(info.dli_fname, real)) {
    log() << "use_library_as_module: cannot resolve " << info.dli_fname << "\n";
    return false;
  }
  // The only setter of the module's path that the path macros offer.
  set_app_path_for_testing(from_utf8(real));
  return true;
}
