/*
 * Rasterises each character once; a failure is kept as an empty bitmap and not retried.
 */
#include "gfx/glyph_cache.h"

const platform::GlyphBitmap& GlyphCache::get(platform::FontFace& face, char32_t ch) {
  auto [it, added] = glyphs_.try_emplace(ch);
  if (added && !face.rasterise(ch, it->second)) it->second = platform::GlyphBitmap{};
  return it->second;
}
