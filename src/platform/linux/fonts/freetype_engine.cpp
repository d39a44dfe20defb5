// The platform's font engine on Linux: fontconfig picks the file, FreeType
// reads and rasterises it.
#include "platform/font_engine.h"
#include "platform/linux/fonts/fontconfig_match.h"
#include "platform/linux/fonts/freetype_face.h"

namespace platform {
namespace {

class FreeTypeEngine final : public FontEngine {
 public:
  std::unique_ptr<FontFace> open_face(const FaceRequest& request) override {
    auto file = fonts::match_face(request);
    if (!file) return nullptr;
    return fonts::FreeTypeFace::open(library_, request, *file);
  }

 private:
  std::shared_ptr<fonts::FreeTypeLibrary> library_ = std::make_shared<fonts::FreeTypeLibrary>();
};

}  // namespace

std::unique_ptr<FontEngine> make_platform_font_engine() { return std::make_unique<FreeTypeEngine>(); }

}  // namespace platform
