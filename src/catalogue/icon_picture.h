// Icon pictures: an icon image fitted into a square of the skin's icon size
// over a white background, as opaque 16-bit pixels.
#pragma once
#include <cstdint>
#include <memory>

#include "gfx/pixel_buffer.h"
#include "platform/icon_theme.h"

// The usual icon side; high-density screens use twice as much.
constexpr int32_t kDefaultIconSize = 48;

// A `size` × `size` picture filled with white and, when `image` is given, the
// image scaled into it (aspect kept, centred) and blended by its alpha. Every
// pixel has the opaque bit (0x0020) set, so no colour reads as the
// transparent key or as translucent. A size outside 1..1024 is a programming
// mistake (std::invalid_argument).
std::unique_ptr<PixelBuffer> icon_pixels(const platform::RgbaImage* image, int32_t size);
