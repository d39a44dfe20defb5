// Protocol errors that come from a window vanishing while another connection
// still names it are logged, and the program goes on.
#include <gtest/gtest.h>
// Xlib after gtest: its macros (None, Bool, Status) clash with gtest names.
#include <X11/Xlib.h>

#include "platform/linux/x11/x11_error_handler.h"
#include "support/log_capture.h"
#include "support/xvfb_server.h"

namespace platform {
namespace {

TEST(X11ErrorHandler, AnEventSentToAWindowGoneOnAnotherConnectionIsLoggedAndIgnored) {
  XvfbServer server("64x64x24");
  ASSERT_TRUE(server.started()) << "Xvfb did not start";
  LogCapture log;
  install_x11_error_handler();
  ::Display* owner = XOpenDisplay(server.display_name().c_str());
  ::Display* waker = XOpenDisplay(server.display_name().c_str());
  ASSERT_TRUE(owner && waker);
  const Window window = XCreateSimpleWindow(owner, DefaultRootWindow(owner), 0, 0, 10, 10, 0, 0, 0);
  XDestroyWindow(owner, window);
  XSync(owner, False);

  XEvent wake{};
  wake.xclient.type = ClientMessage;
  wake.xclient.window = window;
  wake.xclient.format = 32;
  XSendEvent(waker, window, False, NoEventMask, &wake);
  XSync(waker, False);  // the default handler would end the test program here

  EXPECT_NE(log.text().find("X11: BadWindow"), std::string::npos) << log.text();
  XCloseDisplay(waker);
  XCloseDisplay(owner);
}

}  // namespace
}  // namespace platform
