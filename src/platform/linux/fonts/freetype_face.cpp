/*
 * Opens a requested face from a shared in-memory font file with FreeType and answers per-character
 * advances and glyph bitmaps. A FreeTypeFace keeps a list of sources: source 0 is the matched
 * face, and later ones are fallback files that match_face_with finds when source 0 lacks a
 * character or an emoji needs colour. Fallback choices are cached per character. open must succeed
 * first: it adds source 0 and reads the line metrics from it. glyph_for picks a source and glyph
 * index, load applies synthetic slant and bold, and rasterise turns the slot into coverage or
 * colour pixels.
 */
#include "platform/linux/fonts/freetype_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H
#include FT_SYNTHESIS_H
#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "platform/linux/fonts/glyph_pictures.h"

namespace platform::fonts {
namespace {

// Skin descriptions are outside input: a size beyond this would make glyph
// bitmaps of gigabytes.
constexpr int32_t kMaxPixelHeight = 1024;
// Light hinting; load adds FT_LOAD_COLOR only for colour sources.
constexpr FT_Int32 kLoadFlags = FT_LOAD_TARGET_LIGHT;
// Marks a colour face's answer among the fallbacks (code points stay below it).
constexpr char32_t kColourKey = 0x80000000u;

// Values are 26.6 fixed point: ceil_pixels(65) is 2, round_pixels(95) is 1 and round_pixels(96) is
// 2.
int32_t ceil_pixels(FT_Pos value) { return static_cast<int32_t>((value + 63) >> 6); }
int32_t round_pixels(FT_Pos value) { return static_cast<int32_t>((value + 32) >> 6); }

bool set_pixel_height(FT_Face face, int32_t pixels) {
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels)) == 0) return true;
  // A face that refuses the size and has no bitmap strikes cannot be used.
  if (!FT_HAS_FIXED_SIZES(face) || face->num_fixed_sizes < 1) return false;
  // A bitmap-only face: take the strike closest to the wanted height.
  int best = 0;
  // Strict comparison keeps the first of equally close strikes; with strikes 12, 16 and 24 and a
  // wanted 18, 16 is chosen.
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
  // Other pixel modes are converted to one byte per pixel; a mono bitmap then holds only 0 and 1,
  // hence two levels.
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
    // With a negative pitch, output row r is read from stored row rows-1-r.
    const int stored = pitch < 0 ? rows - 1 - r : r;
    const unsigned char* row = bitmap->buffer + static_cast<ptrdiff_t>(stored) * std::abs(pitch);
    uint8_t* target = out.coverage.data() + static_cast<size_t>(r) * width;
    // Full 256-level rows are copied directly.
    if (max_level == 255) {
      std::memcpy(target, row, static_cast<size_t>(width));
    } else {
      // Values are clamped to the top level, then stretched to 0..255: with five levels, 2 becomes
      // 2*255/4 = 127.
      for (int c = 0; c < width; ++c) target[c] = static_cast<uint8_t>(std::min(row[c], static_cast<unsigned char>(max_level)) * 255 / max_level);
    }
  }
  // Runs on every path; after FT_Bitmap_Init alone, `gray` holds no buffer.
  FT_Bitmap_Done(library, &gray);
  return true;
}

}  // namespace

FreeTypeLibrary::FreeTypeLibrary() {
  // A null library makes open refuse every face.
  if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
}

FreeTypeLibrary::~FreeTypeLibrary() {
  if (library_) FT_Done_FreeType(library_);
}

FreeTypeFace::FreeTypeFace(std::shared_ptr<FreeTypeLibrary> library, FaceRequest request)
    : library_(std::move(library)), request_(std::move(request)) {
  // Clamped to 1..1024: 0 becomes 1, 5000 becomes 1024.
  request_.pixel_height = std::clamp(request_.pixel_height, 1, kMaxPixelHeight);
}

FreeTypeFace::~FreeTypeFace() {
  // sources_ is destroyed after this body, so every face is closed while its mapped bytes are
  // still held.
  for (Source& source : sources_) FT_Done_Face(source.face);
}

std::unique_ptr<FreeTypeFace> FreeTypeFace::open(std::shared_ptr<FreeTypeLibrary> library,
                                                 const FaceRequest& request, const MatchedFile& file) {
  if (!library || !library->get()) return nullptr;
  std::unique_ptr<FreeTypeFace> face(new FreeTypeFace(std::move(library), request));
  // Null when the file cannot be mapped, opened by FreeType or sized.
  if (!face->add_source(file)) return nullptr;
  face->read_metrics();
  return face;
}

bool FreeTypeFace::add_source(const MatchedFile& file) {
  std::shared_ptr<const FontFileMap> bytes = FontFileMap::of(file.path);
  if (!bytes) return false;
  FT_Face face = nullptr;
  // FreeType reads straight from the mapped bytes; the Source below keeps them alive as long as
  // the face.
  if (FT_New_Memory_Face(library_->get(), bytes->bytes(), static_cast<FT_Long>(bytes->size()), file.index, &face) != 0)
    return false;
  if (!set_pixel_height(face, request_.pixel_height)) {
    FT_Done_Face(face);
    return false;
  }
  Source source{face, file, std::move(bytes)};
  source.colour = FT_HAS_COLOR(face);
  // An emoji font of bitmaps comes in one size (109 pixels a line for Noto
  // Color Emoji): its glyphs are scaled to the size asked for.
  if (source.colour && !FT_IS_SCALABLE(face) && face->size->metrics.y_ppem > 0)
    source.scale = double(request_.pixel_height) / face->size->metrics.y_ppem;
  sources_.push_back(std::move(source));
  return true;
}

void FreeTypeFace::read_metrics() {
  const FT_Face face = sources_.front().face;
  const FT_Size_Metrics& size = face->size->metrics;
  const double scale = sources_.front().scale;
  // Ascender and descender are 26.6 values, scaled for fixed colour strikes, then rounded up to
  // pixels.
  metrics_.ascent = ceil_pixels(static_cast<FT_Pos>(std::ceil(size.ascender * scale)));
  metrics_.descent = ceil_pixels(static_cast<FT_Pos>(std::ceil(-size.descender * scale)));
  metrics_.height = metrics_.ascent + metrics_.descent;
  if (FT_IS_SCALABLE(face)) {
    // FT_MulFix turns font units into 26.6 pixels at the current size.
    const FT_Pos thickness = FT_MulFix(face->underline_thickness, size.y_scale);
    const FT_Pos centre = -FT_MulFix(face->underline_position, size.y_scale);
    metrics_.underline_thickness = std::max(1, round_pixels(thickness));
    // The offset runs from the baseline to the top of the line: the centre minus half the
    // thickness, at least 1.
    metrics_.underline_offset = std::max(1, round_pixels(centre - thickness / 2));
  } else {
    metrics_.underline_thickness = 1;
    metrics_.underline_offset = 1;
  }
  // Keep the line inside the cell when the descent leaves room for it.
  const int32_t room = metrics_.descent - metrics_.underline_thickness;
  // With descent 5, thickness 1 and offset 6, room is 4 and the offset becomes 4; with less than
  // one pixel of room it is left alone.
  if (room >= 1) metrics_.underline_offset = std::min(metrics_.underline_offset, room);
}

size_t FreeTypeFace::fallback_source(char32_t ch, bool colour) {
  // Sets the top bit, so colour and plain lookups of the same character are cached apart.
  const char32_t key = colour ? ch | kColourKey : ch;
  auto known = fallback_of_.find(key);
  if (known != fallback_of_.end()) return known->second;
  // 0 means "no fallback", since source 0 is the face itself.
  size_t chosen = 0;
  if (auto file = match_face_with(request_, ch, colour)) {
    auto same = std::find_if(sources_.begin(), sources_.end(), [&](const Source& s) {
      return s.file.path == file->path && s.file.index == file->index;
    });
    size_t candidate = static_cast<size_t>(same - sources_.begin());
    // A new source is appended at index sources_.size(), which `candidate` already holds; if
    // adding fails, 0.
    if (same == sources_.end() && !add_source(*file)) candidate = 0;
    // The fallback must really map the character, and a match that is source 0 leaves the answer
    // at 0.
    if (candidate != 0 && FT_Get_Char_Index(sources_[candidate].face, ch) != 0) chosen = candidate;
  }
  // Failures are cached too, so fontconfig is asked once per character and mode.
  fallback_of_.emplace(key, chosen);
  return chosen;
}

FreeTypeFace::GlyphRef FreeTypeFace::glyph_for(char32_t ch) {
  // An emoji is drawn as one, in colour, as desktops show it, even where the
  // text's face has a plain outline of it.
  if (u_hasBinaryProperty(static_cast<UChar32>(ch), UCHAR_EMOJI_PRESENTATION) && !sources_.front().colour) {
    // Without a colour fallback, the plain lookup below is tried.
    if (const size_t source = fallback_source(ch, true)) return {source, FT_Get_Char_Index(sources_[source].face, ch)};
  }
  // Glyph index 0 is FreeType's missing glyph.
  if (unsigned index = FT_Get_Char_Index(sources_.front().face, ch)) return {0, index};
  const size_t source = fallback_source(ch, false);
  // {0, 0} when no face has the character.
  return {source, source == 0 ? 0u : FT_Get_Char_Index(sources_[source].face, ch)};
}

bool FreeTypeFace::load(const GlyphRef& glyph) {
  const Source& source = sources_[glyph.source];
  if (FT_Load_Glyph(source.face, glyph.index, kLoadFlags | (source.colour ? FT_LOAD_COLOR : 0)) != 0) return false;
  FT_GlyphSlot slot = source.face->glyph;
  // Only outlines can be slanted; bitmap strikes stay upright, though emboldening applies to both.
  if (source.file.oblique && slot->format == FT_GLYPH_FORMAT_OUTLINE) FT_GlyphSlot_Oblique(slot);
  if (source.file.embolden) FT_GlyphSlot_Embolden(slot);
  return true;
}

int32_t FreeTypeFace::advance_of(char32_t ch) {
  const GlyphRef glyph = glyph_for(ch);
  // Invisible characters take no width; others take the width of the missing-glyph box.
  if (glyph.index == 0) return is_invisible(ch) ? 0 : missing_glyph_advance(metrics_.ascent);
  const Source& source = sources_[glyph.source];
  // The 26.6 advance is scaled for fixed colour strikes, then rounded; a failed load gives 0.
  return load(glyph) ? round_pixels(static_cast<FT_Pos>(std::lround(source.face->glyph->advance.x * source.scale))) : 0;
}

void FreeTypeFace::advances(std::span<const char32_t> chars, std::span<int32_t> out) {
  // Extra entries of the longer span are left untouched.
  const size_t count = std::min(chars.size(), out.size());
  // A text asks for each of its characters as often as it holds it: each
  // glyph is loaded once per call, so a long text costs no more than its
  // distinct characters.
  std::unordered_map<char32_t, int32_t> answered;
  for (size_t i = 0; i < count; ++i) {
    // The cache lives for this call only.
    const auto [known, fresh] = answered.try_emplace(chars[i], 0);
    if (fresh) known->second = advance_of(chars[i]);
    out[i] = known->second;
  }
}

bool FreeTypeFace::rasterise(char32_t ch, GlyphBitmap& out) {
  // Reset first, so every failure leaves `out` empty.
  out = GlyphBitmap{};
  const GlyphRef glyph = glyph_for(ch);
  if (glyph.index == 0) {
    // No face has it: a box says so, rather than nothing.
    if (!is_invisible(ch)) out = missing_glyph_box(metrics_.ascent);
    return !out.coverage.empty();
  }
  if (!load(glyph)) return false;
  const Source& source = sources_[glyph.source];
  FT_GlyphSlot slot = source.face->glyph;
  // Bitmap glyphs (strikes, colour emoji) are used as loaded; outlines are rendered with
  // anti-aliasing.
  if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;
  // An empty glyph, such as a space, gives false with `out` left empty.
  if (slot->bitmap.width == 0 || slot->bitmap.rows == 0) return false;
  if (!colour_glyph(slot->bitmap, out) && !copy_coverage(library_->get(), slot->bitmap, out)) {
    out = GlyphBitmap{};
    return false;
  }
  // Bearings are taken before scaling, which scale_glyph then adjusts.
  out.left = slot->bitmap_left;
  out.top = slot->bitmap_top;
  if (source.scale != 1.0) scale_glyph(out, source.scale);
  return true;
}

}  // namespace platform::fonts
