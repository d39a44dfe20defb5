/*
 * Draws each laid-out line glyph by glyph, advancing the pen by the layout's own widths, then
 * draws the ellipsis and underline bar. Painter clips every glyph to the limit and the buffer. It
 * blends the glyph into the RGB 565 pixels either by coverage in the ink colour or from the
 * glyph's premultiplied RGBA.
 */
#include "gfx/font_render.h"

#include <algorithm>

#include "gfx/font_chars.h"
#include "gfx/font_rep.h"
#include "gfx/pixel_buffer.h"

namespace {

struct Ink {
  uint32_t red, green, blue;  // 5, 6 and 5 bits
  uint16_t pixel;
};

// dst = dst × (1 − a) + ink × a per channel, a = coverage / 255.
void blend_coverage_565(uint16_t* dst, const uint8_t* coverage, int32_t n, const Ink& ink) {
  for (int32_t i = 0; i < n; ++i) {
    const uint32_t c = coverage[i];
    if (c == 0) continue;
    if (c == 255) {
      dst[i] = ink.pixel;
      continue;
    }
    // Maps coverage 0..255 onto 0..256 so that >> 8 divides exactly: 128 becomes 129. Ink red 31
    // over red 0 at coverage 128 gives (31 × 129) >> 8 = 15.
    const uint32_t a = c + (c >> 7);  // 0..256
    const uint32_t keep = 256 - a;
    const uint32_t t = dst[i];
    const uint32_t r = ((t >> 11) * keep + ink.red * a) >> 8;
    const uint32_t g = (((t >> 5) & 0x3F) * keep + ink.green * a) >> 8;
    const uint32_t b = ((t & 0x1F) * keep + ink.blue * a) >> 8;
    dst[i] = static_cast<uint16_t>((r << 11) | (g << 5) | b);
  }
}

// dst = colour + dst × (1 − a), the glyph's own colours pre-multiplied by
// their alpha a (4 bytes a pixel: red, green, blue, alpha).
void blend_colour_565(uint16_t* dst, const uint8_t* rgba, int32_t n) {
  for (int32_t i = 0; i < n; ++i, rgba += 4) {
    const uint32_t a = rgba[3];
    if (a == 0) continue;
    const uint32_t t = dst[i];
    const uint32_t keep = 255 - a;
    // Widens each channel to 8 bits by repeating its top bits in the low bits, so 31 becomes 255
    // and 0 stays 0. After blending, each channel is capped at 255 and narrowed by dropping low
    // bits.
    const uint32_t r8 = ((t >> 11) << 3) | (t >> 13), g8 = (((t >> 5) & 0x3F) << 2) | ((t >> 9) & 0x3);
    const uint32_t b8 = ((t & 0x1F) << 3) | ((t >> 2) & 0x7);
    const uint32_t r = std::min<uint32_t>(255, rgba[0] + (r8 * keep + 127) / 255);
    const uint32_t g = std::min<uint32_t>(255, rgba[1] + (g8 * keep + 127) / 255);
    const uint32_t b = std::min<uint32_t>(255, rgba[2] + (b8 * keep + 127) / 255);
    dst[i] = static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
  }
}

class Painter {
 public:
  Painter(PixelBuffer& target, Point limit, Color colour)
      : target_(target),
        max_x_(std::min(limit.x, target.width())),
        max_y_(std::min(limit.y, target.height())),
        ink_{uint32_t(colour.red >> 3), uint32_t(colour.green >> 2), uint32_t(colour.blue >> 3), colour.to_pixel()} {}

  bool empty() const { return max_x_ < 1 || max_y_ < 1; }
  int32_t right() const { return max_x_; }

  void glyph(const platform::GlyphBitmap& glyph, int32_t pen_x, int32_t baseline) {
    // x0, y0 is the bitmap's top-left corner. left and top count the bitmap columns and rows that
    // fall before 0, and width and height count what remains inside max_x_ and max_y_.
    const int32_t x0 = pen_x + glyph.left, y0 = baseline - glyph.top;
    const int32_t left = std::max(0, -x0), top = std::max(0, -y0);
    const int32_t width = std::min(glyph.width, max_x_ - x0) - left;
    const int32_t height = std::min(glyph.height, max_y_ - y0) - top;
    if (width < 1 || height < 1) return;
    for (int32_t r = top; r < top + height; ++r) {
      // Bitmap rows are glyph.width entries apart, and RGBA entries take 4 bytes each.
      const size_t at = static_cast<size_t>(r) * glyph.width + left;
      uint16_t* dst = target_.row(y0 + r) + x0 + left;
      if (glyph.rgba.empty()) blend_coverage_565(dst, glyph.coverage.data() + at, width, ink_);
      else blend_colour_565(dst, glyph.rgba.data() + at * 4, width);
    }
  }

  void bar(int32_t x, int32_t y, int32_t width, int32_t height) {
    const int32_t x1 = std::min(x + width, max_x_), y1 = std::min(y + height, max_y_);
    x = std::max(x, 0);
    y = std::max(y, 0);
    // std::max(x, x1) makes the fill empty when the bar starts at or beyond the limit.
    for (int32_t r = y; r < y1; ++r) std::fill(target_.row(r) + x, target_.row(r) + std::max(x, x1), ink_.pixel);
  }

 private:
  PixelBuffer& target_;
  int32_t max_x_, max_y_;
  Ink ink_;
};

}  // namespace

void render_text(FontRep& font, std::u16string_view text, const TextLayout& layout, Color colour,
                 PixelBuffer& target, Point limit) {
  // A font without a face, such as the placeholder, draws nothing.
  if (!font.face()) return;
  Painter paint(target, limit, colour);
  if (paint.empty()) return;
  const int32_t ascent = font.ascent();
  // Glyphs never reach further left of their pen position than a line height.
  const int32_t stop_x = paint.right() + std::max(layout.line_height, 1);
  for (const LayoutLine& line : layout.lines) {
    const int32_t baseline = line.origin.y + ascent;
    int32_t x = line.origin.x;
    // A surrogate pair is drawn as one code point and advances by both units' widths. Drawing
    // stops once the pen passes stop_x.
    for (uint32_t i = line.begin; i < line.end && x < stop_x;) {
      const CodePoint ch = code_point_at(text, i);
      paint.glyph(font.glyph(ch.value), x, baseline);
      x += layout.width(i, i + static_cast<uint32_t>(ch.units));
      i += static_cast<uint32_t>(ch.units);
    }
    if (line.ellipsis && x < stop_x) paint.glyph(font.glyph(kEllipsis), x, baseline);
    if (font.desc().underline) {
      const platform::FaceMetrics& m = font.metrics();
      // The underline spans the line's whole width, ellipsis included, at the face's underline
      // offset from the baseline.
      paint.bar(line.origin.x, baseline + m.underline_offset, line.width, m.underline_thickness);
    }
  }
}
