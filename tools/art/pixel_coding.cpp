#include "pixel_coding.h"

#include <stdexcept>

#include "gfx/pixel_buffer.h"

namespace {

// Alpha at or below this is treated as no coverage: anti-aliasing dust that
// would otherwise cost a key-coloured speck its transparency.
constexpr int32_t kNoCoverage = 4;

uint16_t pack_rounded(int32_t r, int32_t g, int32_t b) {
  const auto scale = [](int32_t c, int32_t max) { return (c * max + 127) / 255; };
  return static_cast<uint16_t>(scale(r, 31) << 11 | scale(g, 63) << 5 | scale(b, 31));
}

uint16_t opaque(int32_t r, int32_t g, int32_t b) { return pack_rounded(r, g, b) | kOpaqueBit; }

// Pre-multiplied by `percent` of coverage and truncated, so that adding the
// blitter's share of any background never carries out of a channel.
uint16_t translucent(int32_t r, int32_t g, int32_t b, int32_t percent) {
  const auto part = [percent](int32_t c) { return c * percent / 100; };
  const int32_t red = part(r) >> 3;
  const int32_t green = (part(g) >> 2) & ~1;
  const int32_t blue = part(b) >> 3;
  return static_cast<uint16_t>(red << 11 | green << 5 | blue);
}

uint16_t over_matte(int32_t r, int32_t g, int32_t b, int32_t a, uint32_t matte) {
  const auto mix = [a](int32_t c, uint32_t m) { return (c * a + static_cast<int32_t>(m & 0xFF) * (255 - a) + 127) / 255; };
  return opaque(mix(r, matte >> 16), mix(g, matte >> 8), mix(b, matte));
}

}  // namespace

uint16_t code_pixel(uint8_t r, uint8_t g, uint8_t b, uint8_t a, const PixelCoding& coding) {
  const int32_t share = coding.background_share;
  if (share != 0 && share != 25 && share != 50 && share != 75) {
    throw std::invalid_argument("code_pixel: the background share must be 0, 25, 50 or 75");
  }
  if (a <= kNoCoverage) return kTransparentKey;
  if (coding.matte) return over_matte(r, g, b, a, *coding.matte);
  if (share == 0) return a >= 128 ? opaque(r, g, b) : kTransparentKey;
  // The nearest of the three coverages the blitter can show: none, the
  // translucent one, full.
  const int32_t coverage = 100 - share;
  const int32_t percent = a * 100 / 255;
  if (2 * percent < coverage) return kTransparentKey;
  if (2 * percent >= 100 + coverage) return opaque(r, g, b);
  return translucent(r, g, b, coverage);
}

std::unique_ptr<PixelBuffer> code_picture(const platform::RgbaImage& image, const PixelCoding& coding) {
  auto buffer = PixelBuffer::create(Point(image.width, image.height));
  if (!buffer) return nullptr;
  const uint8_t* source = image.pixels.data();
  for (int32_t y = 0; y < image.height; ++y) {
    uint16_t* row = buffer->row(y);
    for (int32_t x = 0; x < image.width; ++x, source += 4) {
      row[x] = code_pixel(source[0], source[1], source[2], source[3], coding);
    }
  }
  return buffer;
}
