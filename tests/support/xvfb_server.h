// A private X server for one test: Xvfb on a display number it picks itself,
// with DISPLAY pointing at it for the object's life, so that tests of the X11
// code and of the program's real window run wherever the tests run, CI
// included (Xvfb comes with scripts/install-deps.sh).
#pragma once
#include <sys/types.h>

#include <string>

#include "support/scoped_env.h"

class XvfbServer {
 public:
  // `screen` as Xvfb takes it: width x height x depth. Check started().
  explicit XvfbServer(const std::string& screen = "320x240x24");
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  bool started() const { return !name_.empty(); }
  // ":<number>"
  const std::string& display_name() const { return name_; }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
  ScopedEnv display_{"DISPLAY", nullptr};
};
