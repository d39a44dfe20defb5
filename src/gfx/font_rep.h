// One platform font made from a FontDesc, with its character-width cache and
// its rendered glyphs. Shared through Font handles (gfx/font.h).
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/font_cache.h"
#include "gfx/font_desc.h"
#include "gfx/glyph_cache.h"
#include "gfx/point.h"
#include "platform/font_engine.h"

// True when the platform can make a face at all; without one every text
// measures width 0 and draws nothing.
bool fonts_available();

class FontRep final : public CacheHolder {
 public:
  // Size 0 makes a representation without a platform face (the placeholder):
  // it measures every text as width 0, height 0 and draws nothing. A face
  // the platform cannot make is replaced by its default face at the same
  // size. screen_dpi (the screen's vertical density) is only logged.
  FontRep(const FontDesc& desc, int32_t screen_dpi);
  ~FontRep() override;

  // Empties the width cache (the screen was rotated).
  void reset() override;

  const FontDesc& desc() const { return desc_; }
  int32_t height() const { return height_; }
  int32_t descent() const { return descent_; }
  int32_t ascent() const { return height_ - descent_; }
  const platform::FaceMetrics& metrics() const { return metrics_; }
  // Null for the placeholder and when the platform has no face at all.
  platform::FontFace* face() const { return face_.get(); }

  // Sum of the cached advance widths (see Font::measure). Characters not in
  // the cache are asked of the platform in one call.
  Point measure(std::u16string_view text, int32_t max_width, int32_t* fit, int32_t* descent,
                std::vector<int32_t>* positions);

  // The rendered glyph of ch; only valid while face() is not null.
  const platform::GlyphBitmap& glyph(char32_t ch) { return glyphs_.get(*face_, ch); }

  size_t width_cache_size() const { return width_cache_.size(); }

 private:
  void open_face(int32_t screen_dpi);
  void fill_widths(std::u16string_view text);
  void measure_missing();

  std::unique_ptr<platform::FontFace> face_;
  FontDesc desc_;
  int32_t descent_ = 0;
  int32_t height_ = 0;
  platform::FaceMetrics metrics_;
  std::u32string missing_;           // characters of the text not yet in the cache
  std::vector<uint32_t> missing_at_; // their positions in the text
  std::vector<int32_t> widths_;      // one per code unit of the text; 0 for a pair's second half
  std::vector<int32_t> advances_;    // the platform's answer for missing_
  std::map<char32_t, int32_t> width_cache_;
  GlyphCache glyphs_;
};
