// 16-bit RGB565 bitmap files: the skins' pictures and the icon cache's records.
// Files are outside input: anything malformed, absurdly large or truncated is
// refused (null) with a log line, never read past its end.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "gfx/picture.h"

class ByteStream;
class PixelBuffer;

// Bitmaps wider or taller than this, or with more pixels (32 MB), are refused.
constexpr int32_t kMaxBitmapSide = 16384;
constexpr int64_t kMaxBitmapPixels = int64_t{16} << 20;

// Reads one bitmap of 16 bits per pixel (compression and masks are not looked
// at: the pixels are RGB565), top-down or bottom-up; leaves the stream after
// its last row. Null for other bit depths, truncated or absurd files.
std::unique_ptr<PixelBuffer> read_bmp_565(ByteStream& in);

// Writes a 70-byte header (BI_BITFIELDS, masks F800/07E0/001F) and the rows
// bottom-up, each padded with zeros to 32 bits. False on a short write.
bool write_bmp_565(const PixelBuffer& buffer, ByteStream& out);

// Loads path + ".bmp" as a picture named path; the empty picture (and the log
// line "load_565 <path> is not 16bit bitmap") when it cannot.
Picture load_565(const std::u16string& path);

// The icon cache keeps these files back to back, one a record.
// Appends the file of `pixels` to `out`.
void append_bmp_record(const PixelBuffer& pixels, std::string& out);
// Reads the file at `position` of `bytes` and moves `position` past it.
// Null, with `position` unchanged, for a record that is not 16 bits a pixel,
// is cut short, is empty, or claims a size beyond 4096 pixels a side.
std::unique_ptr<PixelBuffer> read_bmp_record(std::string_view bytes, size_t& position);
