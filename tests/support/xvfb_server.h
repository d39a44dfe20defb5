// A private Xvfb server for one test: its own display number, chosen by the
// server itself (-displayfd), no TCP listening.
#pragma once
#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "support/scoped_env.h"

class XvfbServer {
 public:
  explicit XvfbServer(const std::string& screen = "320x240x24");
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  bool started() const { return !name_.empty(); }
  // ":N"
  const std::string& display_name() const { return name_; }
  pid_t pid() const { return pid_; }
  // Points this process at the server until the server ends: $DISPLAY is
  // set, SDL is asked for its X11 driver, $WAYLAND_DISPLAY is unset.
  void enter();

 private:
  pid_t pid_ = -1;
  std::string name_;
  std::vector<std::unique_ptr<ScopedEnv>> entered_;
};
