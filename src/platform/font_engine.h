// The platform's text renderer: matches a face by name, weight and slant,
// reports its metrics and whole-pixel advances, and rasterises glyphs into
// 8-bit coverage bitmaps. Fonts (gfx/font.h) measure and draw through it.
#pragma once
#include <cstdint>
#include <future>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform {

// What a face is asked for. pixel_height is the em height in pixels.
struct FaceRequest {
  std::u16string name;
  int32_t pixel_height = 16;
  bool bold = false;
  bool italic = false;
};

// Whole-pixel metrics of a face at its size; height = ascent + descent.
struct FaceMetrics {
  int32_t ascent = 0;              // baseline to the top of the cell
  int32_t descent = 0;             // baseline to the bottom of the cell
  int32_t height = 0;
  int32_t underline_offset = 1;    // baseline to the top of the underline, downwards
  int32_t underline_thickness = 1;
};

// One rasterised glyph: coverage 0..255, rows top-down, width bytes per row.
// left is the offset from the pen position to the first column, top the
// distance from the baseline up to the first row. A colour glyph (an emoji)
// also has its own colours, drawn instead of the text's colour.
struct GlyphBitmap {
  int32_t left = 0;
  int32_t top = 0;
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> coverage;
  // Colour glyphs only: red, green, blue pre-multiplied by alpha, then alpha
  // (the coverage), 4 bytes a pixel; empty for a glyph in the text's colour.
  std::vector<uint8_t> rgba;
};

// One matched face at one pixel size. Characters are Unicode code points.
class FontFace {
 public:
  virtual ~FontFace() = default;
  virtual FaceMetrics metrics() const = 0;
  // Advance widths in whole pixels, one per character, without kerning.
  // out.size() must equal chars.size().
  virtual void advances(std::span<const char32_t> chars, std::span<int32_t> out) = 0;
  // Rasterises one character; false (and an empty bitmap) when it has no
  // outline, such as a blank. A character no installed face has is drawn
  // as a box, never left out, unless it is one that is never seen (joiners,
  // variation selectors), which then has neither advance nor picture.
  virtual bool rasterise(char32_t ch, GlyphBitmap& out) = 0;
};

// Starts reading the font configuration and caches (several milliseconds)
// on a thread of its own, so that the program can open its display
// meanwhile; the first font waits for it. The future ends with it.
std::future<void> start_font_setup();

class FontEngine {
 public:
  virtual ~FontEngine() = default;
  // The best installed face for the request, or null when there is none.
  virtual std::unique_ptr<FontFace> open_face(const FaceRequest& request) = 0;
};

// The process-wide engine (the platform's own unless one was set).
FontEngine& font_engine();
// Replaces the process-wide engine (tests use this to count or fake calls);
// null restores the platform's own. The caller keeps the engine alive while set.
void set_font_engine(FontEngine* engine);

// The platform's own engine; defined by the platform implementation.
std::unique_ptr<FontEngine> make_platform_font_engine();

}  // namespace platform
