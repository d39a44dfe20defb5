/*
 * Supplies control-panel applet icons. It uses a themed icon when one of the given names is found,
 * otherwise a simple shape drawn in code, and it has helpers that hand pixels and text to the
 * applet interface. applet_icon searches one shared icon theme and falls back to drawn_icon, which
 * paints on a transparent square through the small clipped Canvas. keep_icon holds the last image
 * in static storage, so the pointer in the returned CplIcon stays valid until the next call.
 */
#include "applet_icons.h"

#include <algorithm>
#include <cmath>

#include "catalogue/program_icons.h"

extern "C" CPL_EXPORT const CplAppletAbi CPlAppletAbi = {CPL_APPLET_VERSION, sizeof(NewCplInfo), sizeof(CplIcon)};

namespace {

struct Canvas {
  int32_t size;
  // Borrows the image's pixel vector, so the Canvas must not outlive it.
  std::vector<uint8_t>& pixels;

  void put(int32_t x, int32_t y, uint8_t r, uint8_t g, uint8_t b) {
    // Points off the square are dropped, so shapes may run past the edges without checks by
    // callers.
    if (x < 0 || y < 0 || x >= size || y >= size) return;
    uint8_t* p = pixels.data() + (static_cast<size_t>(y) * size + x) * 4;
    p[0] = r, p[1] = g, p[2] = b, p[3] = 255;
  }
  void rect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t r, uint8_t g, uint8_t b) {
    // The rectangle is half-open, excluding x1 and y1, and an empty or inverted one draws nothing.
    for (int32_t y = y0; y < y1; ++y)
      for (int32_t x = x0; x < x1; ++x) put(x, y, r, g, b);
  }
  // A ring of the given thickness around the centre.
  void ring(double radius, double thickness, uint8_t r, uint8_t g, uint8_t b) {
    // For even sizes the centre lies between pixels: size 48 gives 23.5.
    const double c = (size - 1) / 2.0;
    for (int32_t y = 0; y < size; ++y)
      for (int32_t x = 0; x < size; ++x) {
        const double d = std::hypot(x - c, y - c);
        // A pixel is set when its distance from the centre lies in [radius - thickness, radius],
        // with no anti-aliasing.
        if (d <= radius && d >= radius - thickness) put(x, y, r, g, b);
      }
  }
  void line(double x0, double y0, double x1, double y1, double width, uint8_t r, uint8_t g, uint8_t b) {
    // Two samples per pixel of length keep the stamped squares overlapping; a zero-length line
    // still gets one step.
    const int steps = std::max(1, static_cast<int>(std::hypot(x1 - x0, y1 - y0) * 2));
    // Each sample stamps a square of side 2*half+1, so a width of 4 gives 5 and a width of 1 gives
    // 1.
    const auto half = static_cast<int32_t>(width / 2);
    for (int i = 0; i <= steps; ++i) {
      const double t = static_cast<double>(i) / steps;
      const auto x = static_cast<int32_t>(x0 + (x1 - x0) * t), y = static_cast<int32_t>(y0 + (y1 - y0) * t);
      rect(x - half, y - half, x + half + 1, y + half + 1, r, g, b);
    }
  }
};

}  // namespace

platform::RgbaImage drawn_icon(DrawnIcon shape, int32_t size) {
  platform::RgbaImage image;
  image.width = image.height = size;
  image.pixels.assign(static_cast<size_t>(size) * size * 4, 0);
  Canvas canvas{size, image.pixels};
  // The stroke unit scales with the icon: 48 gives 4, and any size below 24 gives 1.
  const int32_t unit = std::max(1, size / 12);
  const double c = (size - 1) / 2.0;
  switch (shape) {
    case DrawnIcon::clock:
      canvas.ring(size * 0.45, unit, 40, 60, 120);
      // The hands start at the centre: one goes up to a fifth of the way from the top, the other
      // goes right.
      canvas.line(c, c, c, size * 0.2, unit, 40, 60, 120);
      canvas.line(c, c, size * 0.72, c, unit, 40, 60, 120);
      break;
    case DrawnIcon::antenna:
      // Four bars of rising height, each starting 3/13 of the size further right. At size 48 the
      // first spans x 3 to 11 and y 36 to 44.
      for (int i = 0; i < 4; ++i)
        canvas.rect(size * (1 + 3 * i) / 13, size * (9 - 2 * i) / 12, size * (3 + 3 * i) / 13, size * 11 / 12, 30,
                    120, 60);
      break;
    case DrawnIcon::battery:
      // A dark outline, a white inside, a green lower half inset two units, and then the terminal
      // on top.
      canvas.rect(size / 4, size / 6, size * 3 / 4, size * 11 / 12, 60, 60, 60);
      canvas.rect(size / 4 + unit, size / 6 + unit, size * 3 / 4 - unit, size * 11 / 12 - unit, 255, 255, 255);
      canvas.rect(size / 4 + 2 * unit, size / 2, size * 3 / 4 - 2 * unit, size * 11 / 12 - 2 * unit, 40, 160, 40);
      canvas.rect(size * 5 / 12, size / 12, size * 7 / 12, size / 6, 60, 60, 60);
      break;
    case DrawnIcon::panel:
      canvas.rect(size / 8, size / 8, size * 7 / 8, size * 7 / 8, 90, 90, 110);
      for (int i = 1; i <= 3; ++i) canvas.rect(size / 4, size * i / 4 - unit / 2, size * 3 / 4, size * i / 4 + unit / 2 + 1, 230, 230, 230);
      break;
  }
  return image;
}

platform::RgbaImage applet_icon(const std::vector<std::string>& theme_names, DrawnIcon fallback, int32_t size) {
  // Sizes are clamped to 16..512, so the returned image can differ from the size asked for.
  size = std::clamp(size, 16, 512);
  // One theme for all the applets of a search: indexing its folders is the slow part.
  static platform::IconTheme theme(configured_icon_theme());
  for (const std::string& name : theme_names) {
    const std::string file = theme.find(name, size);
    if (file.empty()) continue;
    // Names are tried in order, and a found file that fails to load moves on to the next name.
    if (std::optional<platform::RgbaImage> image = platform::load_icon_image(file, size)) return std::move(*image);
  }
  return drawn_icon(fallback, size);
}

const CplIcon* keep_icon(platform::RgbaImage image) {
  static platform::RgbaImage kept;
  static CplIcon icon;
  // Every call returns the same static object, so the contents of an earlier result change with
  // the next call.
  kept = std::move(image);
  icon = {static_cast<uint32_t>(kept.width), static_cast<uint32_t>(kept.height), kept.pixels.data()};
  return &icon;
}

void copy_text(const std::u16string& text, uint16_t* field, size_t capacity) {
  // Truncates to capacity-1 units and always terminates: capacity 4 with "Clock" gives "Clo" and a
  // 0. Capacity must be at least 1.
  const size_t n = std::min(text.size(), capacity - 1);
  for (size_t i = 0; i < n; ++i) field[i] = text[i];
  field[n] = 0;
}
