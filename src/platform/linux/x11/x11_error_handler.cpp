/*
 * Installs a process-wide Xlib error handler that logs each error's text, request code and
 * resource id, then returns 0 so the program carries on.
 */
#include "platform/linux/x11/x11_error_handler.h"

#include <X11/Xlib.h>

#include <cstdio>

#include "base/log.h"

namespace platform {
namespace {

int log_x11_error(::Display* display, XErrorEvent* error) {
  char text[160] = {};
  XGetErrorText(display, error->error_code, text, sizeof text);
  char resource[24];
  std::snprintf(resource, sizeof resource, "0x%lx", error->resourceid);
  log() << "X11: " << text << " (request " << int32_t(error->request_code) << ", resource " << resource
        << ") ignored\n";
  return 0;
}

}  // namespace

void install_x11_error_handler() { XSetErrorHandler(log_x11_error); }

}  // namespace platform
