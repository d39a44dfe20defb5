// The icon cache file: a run of 16-bit BMP records read until the first one
// that is not accepted; each record read is written again as the cache
// writes it, and reads back to the same pixels.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "gfx/bmp_565.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  size_t position = 0;
  while (std::unique_ptr<PixelBuffer> pixels = read_bmp_record(bytes, position)) {
    if (position > bytes.size()) __builtin_trap();
    std::string record;
    append_bmp_record(*pixels, record);
    size_t again = 0;
    const std::unique_ptr<PixelBuffer> back = read_bmp_record(record, again);
    if (!back || again != record.size() || back->size() != pixels->size()) __builtin_trap();
    for (int32_t y = 0; y < pixels->height(); ++y)
      if (std::memcmp(back->row(y), pixels->row(y), size_t(pixels->width()) * 2) != 0) __builtin_trap();
  }
  return 0;
}
