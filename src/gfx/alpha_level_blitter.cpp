#include "gfx/alpha_level_blitter.h"

#include <algorithm>

#include "gfx/blitters.h"

namespace {

// The five shared rules; they hold no state, so one instance of each serves
// every proxy on every thread.
Blitter& shared_blitter(int level) {
  static KeyedBlitter keyed;
  static Translucent25Blitter translucent25;
  static Translucent50Blitter translucent50;
  static Translucent75Blitter translucent75;
  static OpaqueOnlyBlitter opaque_only;
  static Blitter* const levels[5] = {&keyed, &translucent25, &translucent50, &translucent75, &opaque_only};
  return *levels[level];
}

}  // namespace

AlphaLevelBlitter::AlphaLevelBlitter(int32_t alpha)
    : level_(std::clamp(alpha / 64, 0, 4)), target_(&shared_blitter(level_)) {}

std::unique_ptr<Blitter> AlphaLevelBlitter::clone() const {
  return std::unique_ptr<Blitter>(new AlphaLevelBlitter(level_, target_));
}
