// Switches the diagnostic log on into a temporary state folder (with a fresh
// registry) for one test, and reads back what was written.
#pragma once
#include <string>

#include "model/file.h"
#include "model/log.h"
#include "model/paths.h"
#include "model/registry.h"
#include "platform/utf.h"
#include "support/scoped_env.h"
#include "support/scoped_registry.h"
#include "support/test_paths.h"

class LogCapture {
 public:
  LogCapture() : state_home_("XDG_STATE_HOME", nullptr) {
    log();  // the fresh registry has the log off: closes a log left open by an earlier test
    state_home_.set(dir_.path().c_str());
    write_dword(u"HKEY_CURRENT_USER\\Software\\ORBA", u"Log", 1);
  }
  ~LogCapture() {
    write_dword(u"HKEY_CURRENT_USER\\Software\\ORBA", u"Log", 0);
    log();
  }

  std::string text() {
    log().flush();
    std::u16string name = platform::from_utf8(dir_.path().string() + "/vantoro/") + expand_path(u"%app_name%.txt");
    return platform::to_utf8(read_text(name).value_or(u""));
  }

 private:
  ScopedRegistry registry_;
  TempDir dir_;
  ScopedEnv state_home_;
};
