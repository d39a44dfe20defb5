/*
 * Writes and reads cache records as complete BMP files with 16-bit RGB565 pixels.
 * append_bmp_record always writes a 70-byte header with bit-field masks. read_bmp_record reads
 * only the width, height, bit count and pixel offset, and accepts bottom-up or top-down rows.
 */
#include "model/bmp_record.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr uint32_t kHeaderBytes = 70;
constexpr int32_t kMaxSide = 4096;

void put16(std::string& out, uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}
void put32(std::string& out, uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}
uint32_t get16(const unsigned char* p) { return p[0] | (p[1] << 8); }
uint32_t get32(const unsigned char* p) { return get16(p) | (get16(p + 2) << 16); }

// Rows pad to 4 bytes. For example, width 3 gives (48 + 31) / 32 * 4 = 8 bytes: 6 of pixels and 2
// of padding.
uint32_t stride_of(int32_t width) { return static_cast<uint32_t>((width * 16 + 31) / 32 * 4); }

}  // namespace

void append_bmp_record(const PixelBuffer& pixels, std::string& out) {
  const int32_t width = pixels.width(), height = pixels.height();
  const uint32_t stride = stride_of(width);
  const uint32_t image_size = stride * static_cast<uint32_t>(height);
  // The 70 bytes are a 14-byte file header, a 40-byte info header and four 4-byte mask words.
  out.reserve(out.size() + kHeaderBytes + image_size);
  out += "BM";
  put32(out, kHeaderBytes + image_size);
  put32(out, 0);  // two reserved words
  put32(out, kHeaderBytes);
  put32(out, 40);
  put32(out, static_cast<uint32_t>(width));
  put32(out, static_cast<uint32_t>(height));
  put16(out, 1);
  put16(out, 16);
  put32(out, 3);  // bit fields
  put32(out, image_size);
  // Horizontal and vertical resolution, in pixels per metre (about 72 dpi).
  put32(out, 2834);
  put32(out, 2834);
  put32(out, 0);
  put32(out, 0);
  // The red, green and blue masks of RGB565, then an alpha mask of 0.
  put32(out, 0xF800);
  put32(out, 0x07E0);
  put32(out, 0x001F);
  put32(out, 0);
  // BMP stores rows bottom-up, so the last buffer row is written first.
  for (int32_t y = height - 1; y >= 0; --y) {
    const uint16_t* row = pixels.row(y);
    for (int32_t x = 0; x < width; ++x) put16(out, row[x]);
    out.append(stride - 2 * static_cast<uint32_t>(width), '\0');
  }
}

std::unique_ptr<PixelBuffer> read_bmp_record(std::string_view bytes, size_t& position) {
  // 54 bytes is the file header plus the 40-byte info header, the least needed to read the fields
  // below.
  if (position > bytes.size() || bytes.size() - position < 54) return nullptr;
  const auto* head = reinterpret_cast<const unsigned char*>(bytes.data() + position);
  // Offset 28 holds bits per pixel; offsets 10, 18 and 22 hold the pixel offset, width and height.
  if (get16(head + 28) != 16) return nullptr;
  const uint32_t pixel_offset = get32(head + 10);
  const auto width = static_cast<int32_t>(get32(head + 18));
  const auto height = static_cast<int32_t>(get32(head + 22));
  // A negative height marks top-down rows.
  if (pixel_offset < 54 || width <= 0 || width > kMaxSide || height == 0 || height < -kMaxSide || height > kMaxSide)
    return nullptr;
  const int32_t rows = height < 0 ? -height : height;
  const uint32_t stride = stride_of(width);
  // The last row's padding is not required. For example, offset 70, width 3 (stride 8) and 2 rows
  // need 70 + 8 + 6 = 84 bytes.
  const uint64_t needed = uint64_t{pixel_offset} + uint64_t{stride} * static_cast<uint64_t>(rows - 1) + 2u * width;
  if (bytes.size() - position < needed) return nullptr;
  std::unique_ptr<PixelBuffer> pixels = PixelBuffer::create({width, rows});
  if (!pixels) return nullptr;
  const unsigned char* data = head + pixel_offset;
  for (int32_t r = 0; r < rows; ++r) {
    // With a positive height the first stored row is the bottom one.
    uint16_t* row = pixels->row(height > 0 ? rows - 1 - r : r);
    const unsigned char* src = data + static_cast<size_t>(r) * stride;
    for (int32_t x = 0; x < width; ++x) row[x] = static_cast<uint16_t>(get16(src + 2 * x));
  }
  // The last row's padding may be missing at the end of the file.
  position += static_cast<size_t>(std::min<uint64_t>(needed + (stride - 2u * width), bytes.size() - position));
  return pixels;
}
