/*
 * Converts between 16-bit 565 pixels and PNG files with libpng's simplified API. Writing expands
 * each pixel to 8-bit RGB and writes a temporary file that is renamed over the target only after a
 * complete write and close. Reading decodes to 8-bit RGB and packs the result back to 565. Both
 * directions refuse images with a zero side or a side above kLargestSide.
 */
#include "platform/png_writer.h"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

#include "base/log.h"

namespace platform {

namespace {

constexpr png_uint_32 kLargestSide = 16384;

// The top bits are repeated into the low bits so the full range maps to the full byte: 5-bit 31
// gives 248|7 = 255, and 6-bit 63 gives 252|3 = 255.
uint8_t widen5(unsigned v) { return static_cast<uint8_t>((v << 3) | (v >> 2)); }
uint8_t widen6(unsigned v) { return static_cast<uint8_t>((v << 2) | (v >> 4)); }

std::vector<uint8_t> to_rgb8(int32_t width, int32_t height, const uint16_t* pixels, size_t pitch_bytes) {
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
  uint8_t* out = rgb.data();
  for (int32_t y = 0; y < height; ++y) {
    // Rows advance by pitch_bytes rather than by width, so padded source rows work; write_png
    // checks that pitch_bytes is at least 2·width.
    const auto* row = reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(pixels) + y * pitch_bytes);
    for (int32_t x = 0; x < width; ++x) {
      const uint16_t p = row[x];
      *out++ = widen5(p >> 11);
      *out++ = widen6((p >> 5) & 0x3F);
      *out++ = widen5(p & 0x1F);
    }
  }
  return rgb;
}

struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};

}  // namespace

bool write_png(const std::string& utf8_path, int32_t width, int32_t height, const uint16_t* rgb565,
               size_t pitch_bytes) {
  if (width < 1 || height < 1 || static_cast<png_uint_32>(width) > kLargestSide ||
      static_cast<png_uint_32>(height) > kLargestSide || pitch_bytes < 2 * static_cast<size_t>(width) || !rgb565) {
    log() << "write_png refused " << width << "x" << height << "\n";
    return false;
  }
  const std::vector<uint8_t> rgb = to_rgb8(width, height, rgb565, pitch_bytes);

  std::string temp = utf8_path + ".XXXXXX";
  // mkstemp fills in the X's. The file is placed beside the target so the later rename stays
  // within one filesystem.
  const int fd = mkstemp(temp.data());
  if (fd < 0) {
    log() << "write_png cannot create a file beside " << utf8_path << "\n";
    return false;
  }
  // mkstemp creates the file as 0600; this lets others read the finished image.
  fchmod(fd, 0644);
  std::unique_ptr<FILE, FileCloser> file(fdopen(fd, "wb"));
  if (!file) {
    // fdopen failed, so no FILE owns fd and it must be closed here.
    close(fd);
    unlink(temp.c_str());
    return false;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  const bool written = png_image_write_to_stdio(&image, file.get(), 0, rgb.data(), width * 3, nullptr) != 0;
  png_image_free(&image);
  // The file is closed by hand so a failed flush is seen; release stops the deleter from closing
  // it a second time.
  const bool closed = std::fclose(file.release()) == 0;
  if (!written || !closed || std::rename(temp.c_str(), utf8_path.c_str()) != 0) {
    log() << "write_png failed " << utf8_path << "\n";
    unlink(temp.c_str());
    return false;
  }
  return true;
}

std::optional<Png565> read_png_565(const std::string& utf8_path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, utf8_path.c_str())) return std::nullopt;
  // The size is checked before the buffer is allocated, so a header with huge dimensions never
  // causes a huge allocation.
  if (image.width == 0 || image.height == 0 || image.width > kLargestSide || image.height > kLargestSide) {
    png_image_free(&image);
    return std::nullopt;
  }
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  Png565 out;
  out.width = static_cast<int32_t>(image.width);
  out.height = static_cast<int32_t>(image.height);
  out.pixels.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
  for (size_t i = 0; i < out.pixels.size(); ++i) {
    const uint8_t* p = rgb.data() + 3 * i;
    // The top 5, 6 and 5 bits are kept: (200, 100, 50) gives 25, 25 and 6, packed as
    // (25<<11)|(25<<5)|6.
    out.pixels[i] = static_cast<uint16_t>(((p[0] >> 3) << 11) | ((p[1] >> 2) << 5) | (p[2] >> 3));
  }
  return out;
}

}  // namespace platform
