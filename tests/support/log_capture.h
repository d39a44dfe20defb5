// Switches the diagnostic log on into a temporary state folder for one test,
// and reads back what was written.
#pragma once
#include <string>

#include "base/file.h"
#include "base/log.h"
#include "base/paths.h"
#include "base/utf.h"
#include "support/scoped_env.h"
#include "support/test_paths.h"

class LogCapture {
 public:
  LogCapture() : state_home_("XDG_STATE_HOME", nullptr) {
    set_log_enabled(false);
    log();  // closes a log left open by an earlier test
    state_home_.set(dir_.path().c_str());
    set_log_enabled(true);
  }
  ~LogCapture() {
    set_log_enabled(false);
    log();
  }

  std::string text() {
    log().flush();
    std::u16string name = from_utf8(dir_.path().string() + "/vantoro/") + expand_path(u"%app_name%.txt");
    return to_utf8(read_text(name).value_or(u""));
  }

 private:
  TempDir dir_;
  ScopedEnv state_home_;
};
