// Rasterised glyphs of one face at one size, kept so that drawing a text
// again asks the font engine nothing.
#pragma once
#include <unordered_map>

#include "platform/font_engine.h"

class GlyphCache {
 public:
  // The glyph of ch, rasterised on first use; an empty bitmap for blanks and
  // characters that cannot be rasterised.
  const platform::GlyphBitmap& get(platform::FontFace& face, char32_t ch);
  void clear() { glyphs_.clear(); }
  size_t size() const { return glyphs_.size(); }

 private:
  std::unordered_map<char32_t, platform::GlyphBitmap> glyphs_;
};
