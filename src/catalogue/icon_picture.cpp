#include "catalogue/icon_picture.h"

#include <algorithm>
#include <stdexcept>

namespace {

constexpr uint16_t kOpaqueBit = 0x0020;

struct Box {
  int32_t first, last;  // source pixels [first, last)
};

// The source pixels that cover destination pixel `d` of `dst` when `src`
// pixels are squeezed or stretched onto them: an average when shrinking, the
// nearest pixel when growing.
Box box(int32_t d, int32_t dst, int32_t src) {
  const auto first = static_cast<int32_t>(int64_t{d} * src / dst);
  const auto last = static_cast<int32_t>(int64_t{d + 1} * src / dst);
  return {first, std::max(last, first + 1)};
}

// Average of the pixels of the box blended over white, one channel each.
uint16_t blended_pixel(const platform::RgbaImage& image, Box bx, Box by) {
  uint64_t sums[3] = {0, 0, 0};
  uint64_t count = 0;
  for (int32_t y = by.first; y < by.last; ++y) {
    const uint8_t* p = image.pixels.data() + (static_cast<size_t>(y) * image.width + bx.first) * 4;
    for (int32_t x = bx.first; x < bx.last; ++x, p += 4) {
      const uint32_t alpha = p[3];
      for (int c = 0; c < 3; ++c) sums[c] += p[c] * alpha + 255 * (255 - alpha);
      ++count;
    }
  }
  const uint64_t scale = count * 255;
  const auto r = static_cast<uint32_t>(sums[0] / scale);
  const auto g = static_cast<uint32_t>(sums[1] / scale);
  const auto b = static_cast<uint32_t>(sums[2] / scale);
  return static_cast<uint16_t>(((r & 0xF8) << 8) | ((g & 0xFC) << 3) | (b >> 3) | kOpaqueBit);
}

bool image_usable(const platform::RgbaImage* image) {
  return image && image->width > 0 && image->height > 0 &&
         image->pixels.size() >= static_cast<size_t>(image->width) * image->height * 4;
}

}  // namespace

std::unique_ptr<PixelBuffer> icon_pixels(const platform::RgbaImage* image, int32_t size) {
  if (size < 1 || size > 1024) throw std::invalid_argument("icon_pixels: the icon size must lie in 1..1024");
  std::unique_ptr<PixelBuffer> pixels = PixelBuffer::create({size, size});
  if (!pixels) return nullptr;
  for (int32_t y = 0; y < size; ++y) std::fill_n(pixels->row(y), size, uint16_t{0xFFFF});
  if (!image_usable(image)) return pixels;
  // Fit the longer side; the other is centred.
  int32_t w = size, h = size;
  if (image->width > image->height) h = std::max<int32_t>(1, static_cast<int32_t>(int64_t{size} * image->height / image->width));
  if (image->height > image->width) w = std::max<int32_t>(1, static_cast<int32_t>(int64_t{size} * image->width / image->height));
  const int32_t left = (size - w) / 2, top = (size - h) / 2;
  for (int32_t y = 0; y < h; ++y) {
    const Box by = box(y, h, image->height);
    uint16_t* row = pixels->row(top + y) + left;
    for (int32_t x = 0; x < w; ++x) row[x] = blended_pixel(*image, box(x, w, image->width), by);
  }
  return pixels;
}
