// A private X server (Xvfb) for tests of the real window on X11: started on
// a free display number, ended when the object goes.
#pragma once
#include <sys/types.h>

#include <string>

class XvfbServer {
 public:
  // Throws std::runtime_error when Xvfb is missing or does not start.
  explicit XvfbServer(const std::string& screen = "640x480x24");
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  // ":N", for DISPLAY.
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};
