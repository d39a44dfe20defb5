// A block of RGB565 pixels with top-down rows: either owned (allocated here,
// rows padded to 32 bits) or borrowed from its real owner (a display back
// buffer, a window's paint buffer) for as long as that owner keeps it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "gfx/point.h"

class PixelBuffer {
 public:
  // Owned, zero-filled pixels; pitch = (2 × width + 3) rounded down to a
  // multiple of 4. Null (and a log line) when the memory cannot be had.
  // A negative size is a programming mistake (std::invalid_argument).
  static std::unique_ptr<PixelBuffer> create(Point size);

  // Owned pixels with the same picture; null when the memory cannot be had.
  std::unique_ptr<PixelBuffer> copy() const;

  // Borrowed pixels; pitch in bytes, even and at least 2 × width.
  PixelBuffer(int32_t width, int32_t height, int32_t pitch, uint16_t* pixels);
  virtual ~PixelBuffer();
  PixelBuffer(const PixelBuffer&) = delete;
  PixelBuffer& operator=(const PixelBuffer&) = delete;

  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  Point size() const { return {width_, height_}; }
  int32_t pitch() const { return pitch_; }  // bytes per row
  bool owns_memory() const { return owned_; }

  uint16_t* pixels() { return pixels_; }
  const uint16_t* pixels() const { return pixels_; }
  uint16_t* row(int32_t y) { return pixels_ + static_cast<ptrdiff_t>(y) * (pitch_ / 2); }
  const uint16_t* row(int32_t y) const { return pixels_ + static_cast<ptrdiff_t>(y) * (pitch_ / 2); }

  static int32_t pitch_for(int32_t width) { return (2 * width + 3) & ~3; }

 private:
  struct OwnedTag {};
  PixelBuffer(OwnedTag, int32_t width, int32_t height, int32_t pitch, uint16_t* pixels);

  int32_t width_ = 0;
  int32_t height_ = 0;
  int32_t pitch_ = 0;
  uint16_t* pixels_ = nullptr;
  bool owned_ = false;
};
