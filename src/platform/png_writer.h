// PNG files of 16-bit RGB565 frames: screenshots of the launcher and the
// pictures that whole-program tests compare.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Writes the pixels (rows pitch_bytes apart) as an 8-bit RGB PNG, each channel
// widened by repeating its top bits. The file is written beside the target and
// renamed over it, so it never exists half-written. False (and a log line) on
// failure.
bool write_png(const std::string& utf8_path, int32_t width, int32_t height, const uint16_t* rgb565,
               size_t pitch_bytes);

// An image read back as RGB565, rows without padding.
struct Png565 {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint16_t> pixels;
};

// Reads any PNG as RGB565 (channels truncated; alpha ignored). No value for a
// file that is missing, damaged or larger than 16384 pixels a side.
std::optional<Png565> read_png_565(const std::string& utf8_path);

}  // namespace platform
