#include "platform/linux/fonts/fontconfig_match.h"

#include <fontconfig/fontconfig.h>

#include "base/utf.h"
#include "platform/font_engine.h"

namespace platform::fonts {
namespace {

struct PatternDeleter {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct CharSetDeleter {
  void operator()(FcCharSet* set) const { FcCharSetDestroy(set); }
};
struct FontSetDeleter {
  void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

bool fontconfig_ready() {
  // Never FcFini: fontconfig is shared with the other libraries of the
  // process (librsvg lays out the text of SVG icons through pango), which
  // still hold its caches at exit; freeing them then aborts the program.
  static const bool ready = FcInit() == FcTrue;
  return ready;
}

Pattern request_pattern(const FaceRequest& request) {
  Pattern pattern(FcPatternCreate());
  if (!pattern) return pattern;
  const std::string family = to_utf8(request.name);
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, request.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern.get(), FC_SLANT, request.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddDouble(pattern.get(), FC_PIXEL_SIZE, request.pixel_height);
  return pattern;
}

void substitute(FcPattern* pattern) {
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
}

// The file of a font pattern as it will be used (after FcFontRenderPrepare
// or FcFontMatch).
std::optional<MatchedFile> file_of(const FaceRequest& request, const Pattern& match) {
  if (!match) return std::nullopt;
  FcChar8* file = nullptr;
  if (FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch || !file) return std::nullopt;
  MatchedFile matched;
  matched.path = reinterpret_cast<const char*>(file);
  FcPatternGetInteger(match.get(), FC_INDEX, 0, &matched.index);
  int weight = FC_WEIGHT_REGULAR;
  int slant = FC_SLANT_ROMAN;
  FcPatternGetInteger(match.get(), FC_WEIGHT, 0, &weight);
  FcPatternGetInteger(match.get(), FC_SLANT, 0, &slant);
  matched.embolden = request.bold && weight < FC_WEIGHT_DEMIBOLD;
  matched.oblique = request.italic && slant == FC_SLANT_ROMAN;
  return matched;
}

}  // namespace

}  // namespace platform::fonts

namespace platform {

std::future<void> start_font_setup() {
  return std::async(std::launch::async, [] { fonts::fontconfig_ready(); });
}

}  // namespace platform

namespace platform::fonts {

std::optional<MatchedFile> match_face(const FaceRequest& request) {
  if (!fontconfig_ready()) return std::nullopt;
  Pattern pattern = request_pattern(request);
  if (!pattern) return std::nullopt;
  substitute(pattern.get());
  FcResult result = FcResultNoMatch;
  return file_of(request, Pattern(FcFontMatch(nullptr, pattern.get(), &result)));
}

std::optional<MatchedFile> match_face_with(const FaceRequest& request, char32_t ch, bool colour) {
  if (!fontconfig_ready()) return std::nullopt;
  Pattern pattern = request_pattern(request);
  std::unique_ptr<FcCharSet, CharSetDeleter> chars(FcCharSetCreate());
  if (!pattern || !chars) return std::nullopt;
  FcCharSetAddChar(chars.get(), ch);
  FcPatternAddCharSet(pattern.get(), FC_CHARSET, chars.get());
  if (colour) FcPatternAddBool(pattern.get(), FC_COLOR, FcTrue);
  substitute(pattern.get());
  // The best match keeps the family asked for even when it lacks the
  // character: the first font in fontconfig's order that has it is the one.
  FcResult result = FcResultNoMatch;
  std::unique_ptr<FcFontSet, FontSetDeleter> sorted(FcFontSort(nullptr, pattern.get(), FcFalse, nullptr, &result));
  if (!sorted) return std::nullopt;
  for (int i = 0; i < sorted->nfont; ++i) {
    FcCharSet* has = nullptr;
    if (FcPatternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &has) != FcResultMatch || !FcCharSetHasChar(has, ch))
      continue;
    FcBool in_colour = FcFalse;
    if (colour && (FcPatternGetBool(sorted->fonts[i], FC_COLOR, 0, &in_colour) != FcResultMatch || !in_colour))
      continue;
    return file_of(request, Pattern(FcFontRenderPrepare(nullptr, pattern.get(), sorted->fonts[i])));
  }
  return std::nullopt;
}

}  // namespace platform::fonts
