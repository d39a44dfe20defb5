// The picture behind the splash, read from the X11 root window of a private
// Xvfb server.
#include "platform/linux/sdl/screen_capture.h"

#include <gtest/gtest.h>
// After gtest: Xlib's macros (None, Bool ...) clash with its names.
#include <X11/Xlib.h>

#include "support/xvfb_server.h"

namespace {

TEST(ScreenCapture, ReadsTheRootWindowAsRgb565AndBlackOutsideIt) {
  XvfbServer server;
  ASSERT_TRUE(server.started()) << "Xvfb did not start";
  Display* x = XOpenDisplay(nullptr);
  ASSERT_TRUE(x);
  Window root = DefaultRootWindow(x);
  XColor colour{};
  colour.red = 0xFFFF;
  colour.green = 0x8000;
  colour.blue = 0x2000;
  colour.flags = DoRed | DoGreen | DoBlue;
  ASSERT_TRUE(XAllocColor(x, DefaultColormap(x, DefaultScreen(x)), &colour));
  XSetWindowBackground(x, root, colour.pixel);
  XClearWindow(x, root);
  XSync(x, False);
  XWindowAttributes attributes;
  XGetWindowAttributes(x, root, &attributes);

  // A 4 x 2 area hanging over the left edge: two columns outside the screen.
  std::vector<uint16_t> pixels = platform::sdl::capture_x11_root(-2, 10, 4, 2);
  ASSERT_EQ(pixels.size(), 8u);
  uint16_t expected = uint16_t((0xF8 << 8) | ((0x80 & 0xFC) << 3) | (0x20 >> 3));
  EXPECT_EQ(pixels[0], 0);
  EXPECT_EQ(pixels[1], 0);
  EXPECT_EQ(pixels[2], expected);
  EXPECT_EQ(pixels[7], expected);
  // Entirely off the screen: all black, no X error.
  std::vector<uint16_t> outside = platform::sdl::capture_x11_root(attributes.width + 5, 0, 3, 3);
  EXPECT_EQ(outside, std::vector<uint16_t>(9, 0));
  XCloseDisplay(x);
}

}  // namespace
