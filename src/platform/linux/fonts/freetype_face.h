// A FontFace on FreeType: one matched file at one pixel size, with fallback
// files (found through fontconfig) for the characters it lacks. Colour
// glyphs (emoji) come in their colours, those of fixed-size colour strikes
// scaled to the line; a character no face has is a box.
#pragma once
#include <map>
#include <memory>
#include <vector>

#include "platform/font_engine.h"
#include "platform/linux/fonts/font_file_map.h"
#include "platform/linux/fonts/fontconfig_match.h"

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;

namespace platform::fonts {

// Owns the FreeType library; faces hold it so that it outlives them.
class FreeTypeLibrary {
 public:
  FreeTypeLibrary();
  ~FreeTypeLibrary();
  FreeTypeLibrary(const FreeTypeLibrary&) = delete;
  FreeTypeLibrary& operator=(const FreeTypeLibrary&) = delete;
  FT_Library get() const { return library_; }

 private:
  FT_Library library_ = nullptr;
};

class FreeTypeFace final : public FontFace {
 public:
  // Null when the file cannot be opened at that size.
  static std::unique_ptr<FreeTypeFace> open(std::shared_ptr<FreeTypeLibrary> library,
                                            const FaceRequest& request, const MatchedFile& file);
  ~FreeTypeFace() override;

  FaceMetrics metrics() const override { return metrics_; }
  void advances(std::span<const char32_t> chars, std::span<int32_t> out) override;
  bool rasterise(char32_t ch, GlyphBitmap& out) override;

 private:
  struct Source {
    FT_Face face = nullptr;
    MatchedFile file;
    std::shared_ptr<const FontFileMap> bytes;  // outlives the face, which reads from it
    bool colour = false;  // glyphs are loaded in their colours
    double scale = 1.0;   // a fixed-size colour strike drawn at the requested size
  };
  struct GlyphRef {
    size_t source;   // index in sources_
    unsigned index;  // glyph index in that source (0 is the missing-glyph box)
  };

  FreeTypeFace(std::shared_ptr<FreeTypeLibrary> library, FaceRequest request);
  bool add_source(const MatchedFile& file);
  // The source for a character the first one lacks, or for an emoji, which
  // comes from a colour face when one has it; 0 when none.
  size_t fallback_source(char32_t ch, bool colour);
  GlyphRef glyph_for(char32_t ch);
  // The advance of one character in whole pixels: a box's for a character
  // no face has, none for an invisible one.
  int32_t advance_of(char32_t ch);
  bool load(const GlyphRef& glyph);
  void read_metrics();

  std::shared_ptr<FreeTypeLibrary> library_;
  FaceRequest request_;
  FaceMetrics metrics_;
  std::vector<Source> sources_;             // [0] is the matched face, then fallbacks
  // character (with kColourKey: asked of colour faces) -> index in sources_ (0: none)
  std::map<char32_t, size_t> fallback_of_;
};

}  // namespace platform::fonts
