// How an RGBA picture becomes the skin engine's 16-bit pixels: 0xF81F is
// the transparent key, bit 5 (the lowest green bit) marks an opaque pixel,
// and a pixel with bit 5 clear is translucent, its colour pre-multiplied by
// the share the element's blitter leaves to it.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/icon_theme.h"

class PixelBuffer;

struct PixelCoding {
  // Percent of the background that a translucent pixel lets through: 25, 50
  // or 75, matching an image element's "alpha" 64, 128 or 192 (the
  // translucency blitters); 0 codes no translucent pixels at all.
  int32_t background_share = 50;
  // When set, partly covered pixels are blended over this colour and made
  // opaque, and only uncovered ones become the key: the smoothest edges for
  // a picture that always lies on that colour.
  std::optional<uint32_t> matte;  // 0xRRGGBB
};

constexpr uint16_t kTransparentKey = 0xF81F;
constexpr uint16_t kOpaqueBit = 0x0020;

// One straight (not pre-multiplied) RGBA pixel in the skin's coding. A share
// other than 0, 25, 50 or 75 is a programming mistake (std::invalid_argument).
uint16_t code_pixel(uint8_t r, uint8_t g, uint8_t b, uint8_t a, const PixelCoding& coding);

// The whole picture; null when there is no memory for it.
std::unique_ptr<PixelBuffer> code_picture(const platform::RgbaImage& image, const PixelCoding& coding);
