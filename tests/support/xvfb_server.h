// A private X server (Xvfb) for whole-program tests: started on a free
// display number, $DISPLAY set to it while the object lives.
#pragma once
#include <sys/types.h>

#include <memory>
#include <string>

#include "support/scoped_env.h"

class XvfbServer {
 public:
  XvfbServer();
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  bool ready() const { return !display_.empty(); }
  const std::string& display() const { return display_; }

 private:
  pid_t server_ = 0;
  std::string display_;
  std::unique_ptr<ScopedEnv> env_;
};
