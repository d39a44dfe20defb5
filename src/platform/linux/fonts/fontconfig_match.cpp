#include "platform/linux/fonts/fontconfig_match.h"

#include <fontconfig/fontconfig.h>

#include "base/utf.h"

namespace platform::fonts {
namespace {

struct PatternDeleter {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct CharSetDeleter {
  void operator()(FcCharSet* set) const { FcCharSetDestroy(set); }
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

std::optional<MatchedFile> best_match(const FaceRequest& request, FcPattern* pattern) {
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  Pattern match(FcFontMatch(nullptr, pattern, &result));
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

std::optional<MatchedFile> match_face(const FaceRequest& request) {
  if (!fontconfig_ready()) return std::nullopt;
  Pattern pattern = request_pattern(request);
  if (!pattern) return std::nullopt;
  return best_match(request, pattern.get());
}

std::optional<MatchedFile> match_face_with(const FaceRequest& request, char32_t ch) {
  if (!fontconfig_ready()) return std::nullopt;
  Pattern pattern = request_pattern(request);
  std::unique_ptr<FcCharSet, CharSetDeleter> chars(FcCharSetCreate());
  if (!pattern || !chars) return std::nullopt;
  FcCharSetAddChar(chars.get(), ch);
  FcPatternAddCharSet(pattern.get(), FC_CHARSET, chars.get());
  return best_match(request, pattern.get());
}

}  // namespace platform::fonts
