/*
 * Makes the glyph pictures FreeType's grey path does not. colour_glyph copies a BGRA FreeType
 * bitmap into an RGBA plane plus an alpha coverage plane. scale_glyph resizes any picture and its
 * placement by averaging blocks of pixels in scale_plane. missing_glyph_box draws a hollow
 * rectangle sized from the ascent, and its advance comes from the same box_width, so the box
 * always fits the room it is given.
 */
#include "platform/linux/fonts/glyph_pictures.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace platform::fonts {
namespace {

// The box: about four fifths of the ascent high, three fifths as wide.
int32_t box_height(int32_t ascent) { return std::max(5, ascent * 4 / 5); }
// Example: ascent 20 gives height 16 and width 9 (16 * 3 / 5 = 9.6, cut to 9); ascent 3 gives the
// floors, 5 high and 4 wide.
int32_t box_width(int32_t ascent) { return std::max(4, box_height(ascent) * 3 / 5); }

// Scales one plane of `channels` bytes a pixel from w x h to tw x th.
std::vector<uint8_t> scale_plane(const std::vector<uint8_t>& pixels, int32_t w, int32_t h, int32_t channels,
                                 int32_t tw, int32_t th) {
  std::vector<uint8_t> out(static_cast<size_t>(tw) * th * channels);
  for (int32_t ty = 0; ty < th; ++ty) {
    // Source rows y0..y1 feed target row ty; int64 keeps ty * h from overflowing. Example: h 10,
    // th 4 gives rows 0-2 for ty 0 and rows 2-5 for ty 1.
    const int32_t y0 = static_cast<int32_t>(int64_t(ty) * h / th);
    // The max keeps at least one row when enlarging: h 2, th 4 gives row 0 to 1 for both ty 0 and
    // ty 1, so source rows repeat.
    const int32_t y1 = std::max(y0 + 1, static_cast<int32_t>(int64_t(ty + 1) * h / th));
    for (int32_t tx = 0; tx < tw; ++tx) {
      const int32_t x0 = static_cast<int32_t>(int64_t(tx) * w / tw);
      const int32_t x1 = std::max(x0 + 1, static_cast<int32_t>(int64_t(tx + 1) * w / tw));
      // Never zero, because each span is at least one pixel, so the division below is defined.
      const uint32_t count = static_cast<uint32_t>((y1 - y0) * (x1 - x0));
      for (int32_t c = 0; c < channels; ++c) {
        uint32_t sum = 0;
        for (int32_t y = y0; y < y1; ++y)
          for (int32_t x = x0; x < x1; ++x) sum += pixels[(static_cast<size_t>(y) * w + x) * channels + c];
        // Rounded mean: one pixel of 255 and one of 0 give (255 + 1) / 2 = 128.
        out[(static_cast<size_t>(ty) * tw + tx) * channels + c] = static_cast<uint8_t>((sum + count / 2) / count);
      }
    }
  }
  return out;
}

}  // namespace

// Ranges are inclusive at both ends; any code point outside them counts as visible.
bool is_invisible(char32_t ch) {
  return ch == 0x00AD || ch == 0x034F || ch == 0x061C || (ch >= 0x115F && ch <= 0x1160) ||
         (ch >= 0x17B4 && ch <= 0x17B5) || (ch >= 0x180B && ch <= 0x180F) || (ch >= 0x200B && ch <= 0x200F) ||
         (ch >= 0x202A && ch <= 0x202E) || (ch >= 0x2060 && ch <= 0x206F) || ch == 0x3164 ||
         (ch >= 0xFE00 && ch <= 0xFE0F) || ch == 0xFEFF || ch == 0xFFA0 || (ch >= 0xFFF0 && ch <= 0xFFF8) ||
         (ch >= 0x1BCA0 && ch <= 0x1BCA3) || (ch >= 0x1D173 && ch <= 0x1D17A) || (ch >= 0xE0000 && ch <= 0xE0FFF);
}

bool colour_glyph(const FT_Bitmap& bitmap, GlyphBitmap& out) {
  // Returns before touching `out`, so a grey glyph's picture is left unchanged for the caller's
  // own path.
  if (bitmap.pixel_mode != FT_PIXEL_MODE_BGRA) return false;
  const int32_t width = static_cast<int32_t>(bitmap.width);
  const int32_t rows = static_cast<int32_t>(bitmap.rows);
  out.width = width;
  out.height = rows;
  out.rgba.assign(static_cast<size_t>(width) * rows * 4, 0);
  out.coverage.assign(static_cast<size_t>(width) * rows, 0);
  for (int32_t r = 0; r < rows; ++r) {
    // A negative pitch means FreeType stored the rows bottom-up, so picture row r is found at rows
    // - 1 - r, and |pitch| is the byte step between rows.
    const int32_t stored = bitmap.pitch < 0 ? rows - 1 - r : r;
    const unsigned char* row = bitmap.buffer + static_cast<ptrdiff_t>(stored) * std::abs(bitmap.pitch);
    for (int32_t c = 0; c < width; ++c) {
      const unsigned char* bgra = row + static_cast<ptrdiff_t>(c) * 4;
      uint8_t* rgba = out.rgba.data() + (static_cast<size_t>(r) * width + c) * 4;
      // B and R swap places, and the values stay pre-multiplied as FreeType gave them.
      rgba[0] = bgra[2];
      rgba[1] = bgra[1];
      rgba[2] = bgra[0];
      rgba[3] = bgra[3];
      // Alpha doubles as coverage, so code that reads only coverage still sees the glyph's shape.
      out.coverage[static_cast<size_t>(r) * width + c] = bgra[3];
    }
  }
  return true;
}

void scale_glyph(GlyphBitmap& glyph, double scale) {
  // Does nothing for an empty picture or a scale that is zero, negative or NaN (the negated test
  // catches NaN).
  if (glyph.width < 1 || glyph.height < 1 || !(scale > 0)) return;
  // Example: width 136 at 0.25 gives 34; width 1 at 0.1 rounds to 0 and is raised to 1.
  const int32_t tw = std::max(1, static_cast<int32_t>(std::lround(glyph.width * scale)));
  const int32_t th = std::max(1, static_cast<int32_t>(std::lround(glyph.height * scale)));
  glyph.coverage = scale_plane(glyph.coverage, glyph.width, glyph.height, 1, tw, th);
  // Grey glyphs have no rgba plane, so only coverage is scaled for them.
  if (!glyph.rgba.empty()) glyph.rgba = scale_plane(glyph.rgba, glyph.width, glyph.height, 4, tw, th);
  glyph.left = static_cast<int32_t>(std::lround(glyph.left * scale));
  glyph.top = static_cast<int32_t>(std::lround(glyph.top * scale));
  // Set last, because both scale_plane calls above need the old size.
  glyph.width = tw;
  glyph.height = th;
}

GlyphBitmap missing_glyph_box(int32_t ascent) {
  GlyphBitmap box;
  box.width = box_width(ascent);
  box.height = box_height(ascent);
  box.left = 1;
  // top equals height, so the box's bottom edge sits on the baseline.
  box.top = box.height;
  // Example: ascent 30 gives a 24 x 14 box, whose outline is 2 pixels thick.
  const int32_t line = box.height >= 24 ? 2 : 1;
  box.coverage.assign(static_cast<size_t>(box.width) * box.height, 0);
  for (int32_t y = 0; y < box.height; ++y)
    for (int32_t x = 0; x < box.width; ++x)
      if (x < line || y < line || x >= box.width - line || y >= box.height - line)
        box.coverage[static_cast<size_t>(y) * box.width + x] = 255;
  return box;
}

// The 2 is one pixel on each side; left = 1 in the box supplies the first.
int32_t missing_glyph_advance(int32_t ascent) { return box_width(ascent) + 2; }

}  // namespace platform::fonts
