#include "platform/font_engine.h"

namespace platform {
namespace {

FontEngine* current_engine = nullptr;

FontEngine& own_engine() {
  // Never destroyed: fonts may be released during static destruction.
  static FontEngine* engine = make_platform_font_engine().release();
  return *engine;
}

}  // namespace

FontEngine& font_engine() { return current_engine ? *current_engine : own_engine(); }

void set_font_engine(FontEngine* engine) { current_engine = engine; }

}  // namespace platform
