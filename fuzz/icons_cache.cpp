// The icon cache file: a run of 16-bit BMP records read until the first one
// that is not accepted.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "gfx/bmp_565.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  size_t position = 0;
  uint32_t sum = 0;
  while (std::unique_ptr<PixelBuffer> pixels = read_bmp_record(bytes, position)) {
    if (position > bytes.size()) __builtin_trap();
    for (int32_t y = 0; y < pixels->height(); ++y) sum += pixels->row(y)[pixels->width() - 1];
  }
  return static_cast<int>(sum & 0);
}
