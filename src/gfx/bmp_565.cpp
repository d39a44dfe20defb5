/*
 * Reads and writes 16-bit-per-pixel bitmap files through byte streams. The reader checks header
 * fields against size limits and the stream's remaining bytes before allocating, then stores rows
 * top-down in a PixelBuffer. The writer emits a fixed 70-byte header and bottom-up padded rows.
 * Record functions chain bitmaps in one string, using the stream position to find each end.
 */
#include "gfx/bmp_565.h"

#include <bit>
#include <cstring>
#include <string>

#include "base/byte_coding.h"
#include "base/byte_stream.h"
#include "base/memory_stream.h"
#include "gfx/pixel_buffer.h"
#include "base/file.h"
#include "base/log.h"

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr size_t kInfoHeaderSize = 40;
constexpr size_t kHeadersSize = kFileHeaderSize + kInfoHeaderSize;
constexpr uint32_t kWrittenHeaderSize = 70;  // headers plus the three masks and a zero word


// Bytes per file row: 16 bits per pixel padded to 32 bits.
int64_t stride_of(int64_t width) { return ((16 * width + 31) / 32) * 4; }

// Pixels are little-endian words in the file.
void to_native(uint16_t* row, int32_t count) {
  // Compiles to nothing on little-endian hosts; on big-endian ones it swaps the two bytes of each
  // pixel read raw from the file.
  if constexpr (std::endian::native == std::endian::big)
    for (int32_t i = 0; i < count; ++i) row[i] = static_cast<uint16_t>((row[i] >> 8) | (row[i] << 8));
}

// Logs the reason and the two numbers and yields null, so callers can return it directly.
std::unique_ptr<PixelBuffer> refuse(const char* why, int64_t a = 0, int64_t b = 0) {
  log() << "read_bmp_565 " << why << " " << a << " " << b << "\n";
  return nullptr;
}

}  // namespace

std::unique_ptr<PixelBuffer> read_bmp_565(ByteStream& in) {
  uint8_t header[kHeadersSize];
  // A stream that simply ends (the end of the icon cache) is not worth a log line.
  if (in.read(header, kHeadersSize) != kHeadersSize) return nullptr;
  const uint8_t* info = header + kFileHeaderSize;
  // Any bit depth other than 16 is refused quietly, without a log line.
  if (load_le16(info + 14) != 16) return nullptr;

  const int64_t offset = load_le32(header + 10);
  // Read through int32_t so that a huge stored value turns negative and fails the width < 0 check;
  // the sign of the height is kept apart from its absolute value.
  const int64_t width = static_cast<int32_t>(load_le32(info + 4));
  const int64_t signed_height = static_cast<int32_t>(load_le32(info + 8));
  const int64_t height = signed_height < 0 ? -signed_height : signed_height;
  if (width < 0 || width > kMaxBitmapSide || height > kMaxBitmapSide || width * height > kMaxBitmapPixels)
    return refuse("size refused", width, signed_height);
  if (offset < static_cast<int64_t>(kHeadersSize)) return refuse("pixel offset inside the header", offset);
  // Example: width 3 gives row_bytes 6 and stride ((48 + 31) / 32) × 4 = 8, so 2 bytes of padding
  // follow each row.
  const int64_t stride = stride_of(width);
  const int64_t row_bytes = width * 2;
  const int64_t gap = offset - static_cast<int64_t>(kHeadersSize);
  const int64_t left = in.remaining();
  // Checked only when the stream knows its remaining size (not negative); the last row needs no
  // padding, so the minimum is the gap, height − 1 full strides and one unpadded row.
  if (left >= 0 && height > 0 && left < gap + (height - 1) * stride + row_bytes) return refuse("truncated", offset, left);
  if (!in.skip(gap)) return refuse("pixel offset past the end", offset);

  auto buffer = PixelBuffer::create({static_cast<int32_t>(width), static_cast<int32_t>(height)});
  if (!buffer) return nullptr;
  for (int64_t i = 0; i < height; ++i) {
    // A negative height means the file stores rows top-down; otherwise the first row read is the
    // bottom one.
    const auto y = static_cast<int32_t>(signed_height < 0 ? i : height - 1 - i);
    uint16_t* row = buffer->row(y);
    if (in.read(row, static_cast<size_t>(row_bytes)) != static_cast<size_t>(row_bytes))
      return refuse("truncated row", i, height);
    to_native(row, static_cast<int32_t>(width));
    // The padding after the last row may be missing at the very end of a file.
    if (!in.skip(stride - row_bytes) && i + 1 < height) return refuse("truncated padding", i, height);
  }
  return buffer;
}

bool write_bmp_565(const PixelBuffer& buffer, ByteStream& out) {
  const int64_t width = buffer.width();
  const int64_t height = buffer.height();
  const int64_t stride = stride_of(width);
  const int64_t image_size = stride * height;
  // The file size field is 32 bits, so larger images are not written at all.
  if (image_size + kWrittenHeaderSize > UINT32_MAX) return false;

  // The rest of the header, including the zero word after the masks, is zero from the initializer.
  uint8_t header[kWrittenHeaderSize] = {'B', 'M'};
  store_le32(header + 2, static_cast<uint32_t>(kWrittenHeaderSize + image_size));
  store_le32(header + 10, kWrittenHeaderSize);
  store_le32(header + 14, kInfoHeaderSize);
  store_le32(header + 18, static_cast<uint32_t>(width));
  // The height is stored positive, which marks bottom-up rows, so the loop below starts at the
  // last row.
  store_le32(header + 22, static_cast<uint32_t>(height));
  store_le16(header + 26, 1);
  store_le16(header + 28, 16);
  store_le32(header + 30, 3);  // BI_BITFIELDS
  store_le32(header + 34, static_cast<uint32_t>(image_size));
  store_le32(header + 38, 2834);
  store_le32(header + 42, 2834);
  store_le32(header + 54, 0xF800);
  store_le32(header + 58, 0x07E0);
  store_le32(header + 62, 0x001F);
  if (out.write(header, kWrittenHeaderSize) != kWrittenHeaderSize) return false;

  // Only the first width × 2 bytes are rewritten per row, so the padding bytes stay zero.
  std::string row(static_cast<size_t>(stride), '\0');
  for (int64_t y = height - 1; y >= 0; --y) {
    const uint16_t* pixels = buffer.row(static_cast<int32_t>(y));
    for (int64_t x = 0; x < width; ++x) store_le16(reinterpret_cast<uint8_t*>(row.data()) + 2 * x, pixels[x]);
    if (out.write(row.data(), static_cast<size_t>(width * 2)) != static_cast<size_t>(width * 2)) return false;
    const size_t padding = static_cast<size_t>(stride - width * 2);
    if (padding > 0 && out.write(row.data() + width * 2, padding) != padding) return false;
  }
  return true;
}

namespace {

// The largest file load_565 reads: a bitmap at the pixel limit plus headers.
constexpr int64_t kMaxBitmapFileBytes = 2 * kMaxBitmapPixels + 2 * kMaxBitmapSide * 4 + 4096;

std::unique_ptr<PixelBuffer> read_bitmap_file(const std::u16string& name) {
  File file(name, 0);  // mode 0: read
  if (!file.is_open()) return nullptr;
  const int64_t size = file.size();
  if (size < 0 || size > kMaxBitmapFileBytes) return nullptr;
  std::string bytes(static_cast<size_t>(size), '\0');
  // A short read shrinks the string; read_bmp_565 then refuses the truncated bytes.
  bytes.resize(file.read(bytes.data(), bytes.size()));
  MemoryStream stream(std::move(bytes));
  return read_bmp_565(stream);
}

}  // namespace

Picture load_565(const std::u16string& path) {
  auto buffer = read_bitmap_file(path + u".bmp");
  if (!buffer) {
    log() << "load_565 " << path << " is not 16bit bitmap\n";
    return Picture();
  }
  return Picture(std::make_shared<const PictureRep>(path, std::move(buffer)));
}

void append_bmp_record(const PixelBuffer& pixels, std::string& out) {
  MemoryStream file;
  // Writing to a memory stream first means a failed write appends nothing to out.
  if (write_bmp_565(pixels, file)) out += file.bytes();
}

std::unique_ptr<PixelBuffer> read_bmp_record(std::string_view bytes, size_t& position) {
  constexpr int32_t kMaxRecordSide = 4096;
  if (position > bytes.size()) return nullptr;
  ByteView in(bytes.substr(position));
  std::unique_ptr<PixelBuffer> pixels = read_bmp_565(in);
  if (!pixels || pixels->width() <= 0 || pixels->height() <= 0 || pixels->width() > kMaxRecordSide ||
      pixels->height() > kMaxRecordSide)
    return nullptr;
  // The reader stops where its last row or padding ended, which is where the next record starts.
  position += in.position();
  return pixels;
}
