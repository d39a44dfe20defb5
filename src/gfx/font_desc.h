// What a font is made from: a skin font description plus the skin's scale.
#pragma once
#include <cstdint>
#include <string>

struct FontDesc {
  uint32_t size = 12;   // points
  uint32_t scale = 1;   // 1 << the skin's scale shift
  uint8_t bold = 0;
  uint8_t italic = 0;
  uint8_t underline = 0;
  std::u16string face = u"Tahoma";

  // The em height in pixels at a fixed 96 dots per inch, truncated toward
  // zero: size 12 at scale 1 gives 16, size 7 gives 9. Computed in 64 bits so
  // that an absurd size from a skin cannot wrap to a small one.
  int64_t pixel_height() const { return int64_t(size) * scale * 96 / 72; }

  friend bool operator==(const FontDesc&, const FontDesc&) = default;
};
