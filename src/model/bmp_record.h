// One record of the icon cache file: a complete 16-bit bit-field BMP file
// (70-byte header with the RGB565 masks, rows bottom-up, padded to 4 bytes).
#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "gfx/pixel_buffer.h"

// Appends the record of `pixels` to `out`.
void append_bmp_record(const PixelBuffer& pixels, std::string& out);

// Reads the record at `position` of `bytes` and moves `position` past it.
// Null, with `position` unchanged, for a record that is not 16 bits a pixel,
// is cut short, or claims a size beyond 4096 pixels a side.
std::unique_ptr<PixelBuffer> read_bmp_record(std::string_view bytes, size_t& position);
