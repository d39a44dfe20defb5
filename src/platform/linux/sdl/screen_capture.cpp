/*
 * Reads a rectangle of the X11 root window over its own short-lived display connection and repacks
 * it as RGB565 into a buffer of the requested size. Parts outside the root window stay zero, and
 * so does the whole buffer when nothing can be read.
 */
#include "platform/linux/sdl/screen_capture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <bit>

#include "base/log.h"

namespace platform::sdl {

namespace {

// One colour channel of a pixel, scaled to 8 bits.
uint32_t channel(unsigned long pixel, unsigned long mask) {
  if (mask == 0) return 0;
  int shift = std::countr_zero(mask);
  int bits = std::popcount(mask);
  uint32_t value = uint32_t((pixel & mask) >> shift);
  // Keeps the channel's top 8 bits or widens it. For example, mask 0xF800 has shift 11 and 5 bits,
  // so a value of 31 becomes 31 << 3 = 248.
  return bits >= 8 ? value >> (bits - 8) : value << (8 - bits);
}

int ignore_x_error(Display*, XErrorEvent*) { return 0; }

}  // namespace

std::vector<uint16_t> capture_x11_root(int32_t x, int32_t y, int32_t width, int32_t height) {
  std::vector<uint16_t> pixels(size_t(std::max(width, 0)) * size_t(std::max(height, 0)), 0);
  if (pixels.empty()) return pixels;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return pixels;
  Window root = DefaultRootWindow(display);
  XWindowAttributes attributes;
  XImage* image = nullptr;
  int32_t left = std::max(x, 0);
  int32_t top = std::max(y, 0);
  if (XGetWindowAttributes(display, root, &attributes)) {
    int32_t right = std::min(x + width, attributes.width);
    int32_t bottom = std::min(y + height, attributes.height);
    if (right > left && bottom > top) {
      // A failing request must not end the process through the default handler.
      auto previous = XSetErrorHandler(ignore_x_error);
      image = XGetImage(display, root, left, top, unsigned(right - left), unsigned(bottom - top), AllPlanes, ZPixmap);
      // The sync runs while the ignoring handler is still installed, so an error from XGetImage
      // reaches it and not the previous handler.
      XSync(display, False);
      XSetErrorHandler(previous);
    }
  }
  if (image) {
    for (int row = 0; row < image->height; ++row) {
      // The captured area starts (left - x, top - y) into the buffer. For x = -10, left is 0 and
      // each row is written from column 10.
      uint16_t* out = pixels.data() + size_t(top - y + row) * size_t(width) + size_t(left - x);
      for (int column = 0; column < image->width; ++column) {
        unsigned long pixel = XGetPixel(image, column, row);
        uint32_t r = channel(pixel, image->red_mask);
        uint32_t g = channel(pixel, image->green_mask);
        uint32_t b = channel(pixel, image->blue_mask);
        out[column] = uint16_t(((r & 0xF8) << 8) | ((g & 0xFC) << 3) | (b >> 3));
      }
    }
    XDestroyImage(image);
  } else {
    log() << "capture_x11_root: the screen could not be read\n";
  }
  XCloseDisplay(display);
  return pixels;
}

}  // namespace platform::sdl
