// Xlib reports protocol errors (a window that vanished meanwhile) to one
// process-wide handler, whose default ends the program. While an ErrorTrap
// lives, errors are only counted; the previous handler comes back after it.
#pragma once
#include <X11/Xlib.h>

namespace platform {

class ErrorTrap {
 public:
  explicit ErrorTrap(::Display* display) : display_(display) {
    caught() = 0;
    previous_ = XSetErrorHandler(count_error);
  }
  ~ErrorTrap() {
    XSync(display_, False);
    XSetErrorHandler(previous_);
  }
  ErrorTrap(const ErrorTrap&) = delete;
  ErrorTrap& operator=(const ErrorTrap&) = delete;
  // Whether a request sent so far failed.
  bool failed() {
    XSync(display_, False);
    return caught() != 0;
  }

 private:
  static int& caught() {
    static int count = 0;
    return count;
  }
  static int count_error(::Display*, XErrorEvent*) {
    ++caught();
    return 0;
  }

  ::Display* display_;
  int (*previous_)(::Display*, XErrorEvent*);
};

}  // namespace platform
