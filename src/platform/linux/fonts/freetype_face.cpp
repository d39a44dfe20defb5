#include "platform/linux/fonts/freetype_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace platform::fonts {
namespace {

// Skin descriptions are outside input: a size beyond this would make glyph
// bitmaps of gigabytes.
constexpr int32_t kMaxPixelHeight = 1024;
constexpr FT_Int32 kLoadFlags = FT_LOAD_TARGET_LIGHT;

int32_t ceil_pixels(FT_Pos value) { return static_cast<int32_t>((value + 63) >> 6); }
int32_t round_pixels(FT_Pos value) { return static_cast<int32_t>((value + 32) >> 6); }

bool set_pixel_height(FT_Face face, int32_t pixels) {
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels)) == 0) return true;
  if (!FT_HAS_FIXED_SIZES(face) || face->num_fixed_sizes < 1) return false;
  // A bitmap-only face: take the strike closest to the wanted height.
  int best = 0;
  for (int i = 1; i < face->num_fixed_sizes; ++i) {
    if (std::abs(face->available_sizes[i].height - pixels) <
        std::abs(face->available_sizes[best].height - pixels)) {
      best = i;
    }
  }
  return FT_Select_Size(face, best) == 0;
}

// Copies an 8-bit coverage bitmap, whatever FreeType's pixel mode and row flow.
bool copy_coverage(FT_Library library, const FT_Bitmap& source, GlyphBitmap& out) {
  FT_Bitmap gray;
  FT_Bitmap_Init(&gray);
  const FT_Bitmap* bitmap = &source;
  int levels = source.num_grays;
  if (source.pixel_mode != FT_PIXEL_MODE_GRAY) {
    if (FT_Bitmap_Convert(library, &source, &gray, 1) != 0) {
      FT_Bitmap_Done(library, &gray);
      return false;
    }
    bitmap = &gray;
    levels = source.pixel_mode == FT_PIXEL_MODE_MONO ? 2 : gray.num_grays;
  }
  const int width = static_cast<int>(bitmap->width);
  const int rows = static_cast<int>(bitmap->rows);
  out.width = width;
  out.height = rows;
  out.coverage.assign(static_cast<size_t>(width) * rows, 0);
  const int pitch = bitmap->pitch;
  const int max_level = std::max(1, levels - 1);
  for (int r = 0; r < rows; ++r) {
    const int stored = pitch < 0 ? rows - 1 - r : r;
    const unsigned char* row = bitmap->buffer + static_cast<ptrdiff_t>(stored) * std::abs(pitch);
    uint8_t* target = out.coverage.data() + static_cast<size_t>(r) * width;
    if (max_level == 255) {
      std::memcpy(target, row, static_cast<size_t>(width));
    } else {
      for (int c = 0; c < width; ++c) target[c] = static_cast<uint8_t>(std::min(row[c], static_cast<unsigned char>(max_level)) * 255 / max_level);
    }
  }
  FT_Bitmap_Done(library, &gray);
  return true;
}

}  // namespace

FreeTypeLibrary::FreeTypeLibrary() {
  if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
}

FreeTypeLibrary::~FreeTypeLibrary() {
  if (library_) FT_Done_FreeType(library_);
}

FreeTypeFace::FreeTypeFace(std::shared_ptr<FreeTypeLibrary> library, FaceRequest request)
    : library_(std::move(library)), request_(std::move(request)) {
  request_.pixel_height = std::clamp(request_.pixel_height, 1, kMaxPixelHeight);
}

FreeTypeFace::~FreeTypeFace() {
  for (Source& source : sources_) FT_Done_Face(source.face);
}

std::unique_ptr<FreeTypeFace> FreeTypeFace::open(std::shared_ptr<FreeTypeLibrary> library,
                                                 const FaceRequest& request, const MatchedFile& file) {
  if (!library || !library->get()) return nullptr;
  std::unique_ptr<FreeTypeFace> face(new FreeTypeFace(std::move(library), request));
  if (!face->add_source(file)) return nullptr;
  face->read_metrics();
  return face;
}

bool FreeTypeFace::add_source(const MatchedFile& file) {
  std::shared_ptr<const FontFileMap> bytes = FontFileMap::of(file.path);
  if (!bytes) return false;
  FT_Face face = nullptr;
  if (FT_New_Memory_Face(library_->get(), bytes->bytes(), static_cast<FT_Long>(bytes->size()), file.index, &face) != 0)
    return false;
  if (!set_pixel_height(face, request_.pixel_height)) {
    FT_Done_Face(face);
    return false;
  }
  sources_.push_back({face, file, std::move(bytes)});
  return true;
}

void FreeTypeFace::read_metrics() {
  const FT_Face face = sources_.front().face;
  const FT_Size_Metrics& size = face->size->metrics;
  metrics_.ascent = ceil_pixels(size.ascender);
  metrics_.descent = ceil_pixels(-size.descender);
  metrics_.height = metrics_.ascent + metrics_.descent;
  if (FT_IS_SCALABLE(face)) {
    const FT_Pos thickness = FT_MulFix(face->underline_thickness, size.y_scale);
    const FT_Pos centre = -FT_MulFix(face->underline_position, size.y_scale);
    metrics_.underline_thickness = std::max(1, round_pixels(thickness));
    metrics_.underline_offset = std::max(1, round_pixels(centre - thickness / 2));
  } else {
    metrics_.underline_thickness = 1;
    metrics_.underline_offset = 1;
  }
  // Keep the line inside the cell when the descent leaves room for it.
  const int32_t room = metrics_.descent - metrics_.underline_thickness;
  if (room >= 1) metrics_.underline_offset = std::min(metrics_.underline_offset, room);
}

size_t FreeTypeFace::fallback_source(char32_t ch) {
  auto known = fallback_of_.find(ch);
  if (known != fallback_of_.end()) return known->second;
  size_t chosen = 0;
  if (auto file = match_face_with(request_, ch)) {
    auto same = std::find_if(sources_.begin(), sources_.end(), [&](const Source& s) {
      return s.file.path == file->path && s.file.index == file->index;
    });
    size_t candidate = static_cast<size_t>(same - sources_.begin());
    if (same == sources_.end() && !add_source(*file)) candidate = 0;
    if (candidate != 0 && FT_Get_Char_Index(sources_[candidate].face, ch) != 0) chosen = candidate;
  }
  fallback_of_.emplace(ch, chosen);
  return chosen;
}

FreeTypeFace::GlyphRef FreeTypeFace::glyph_for(char32_t ch) {
  if (unsigned index = FT_Get_Char_Index(sources_.front().face, ch)) return {0, index};
  const size_t source = fallback_source(ch);
  return {source, source == 0 ? 0u : FT_Get_Char_Index(sources_[source].face, ch)};
}

bool FreeTypeFace::load(const GlyphRef& glyph) {
  const Source& source = sources_[glyph.source];
  if (FT_Load_Glyph(source.face, glyph.index, kLoadFlags) != 0) return false;
  FT_GlyphSlot slot = source.face->glyph;
  if (source.file.oblique && slot->format == FT_GLYPH_FORMAT_OUTLINE) FT_GlyphSlot_Oblique(slot);
  if (source.file.embolden) FT_GlyphSlot_Embolden(slot);
  return true;
}

void FreeTypeFace::advances(std::span<const char32_t> chars, std::span<int32_t> out) {
  const size_t count = std::min(chars.size(), out.size());
  for (size_t i = 0; i < count; ++i) {
    const GlyphRef glyph = glyph_for(chars[i]);
    out[i] = load(glyph) ? round_pixels(sources_[glyph.source].face->glyph->advance.x) : 0;
  }
}

bool FreeTypeFace::rasterise(char32_t ch, GlyphBitmap& out) {
  out = GlyphBitmap{};
  const GlyphRef glyph = glyph_for(ch);
  if (!load(glyph)) return false;
  FT_GlyphSlot slot = sources_[glyph.source].face->glyph;
  if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;
  if (slot->bitmap.width == 0 || slot->bitmap.rows == 0) return false;
  if (!copy_coverage(library_->get(), slot->bitmap, out)) {
    out = GlyphBitmap{};
    return false;
  }
  out.left = slot->bitmap_left;
  out.top = slot->bitmap_top;
  return true;
}

}  // namespace platform::fonts
