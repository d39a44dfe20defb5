/*
 * Allocates, copies and wraps RGB565 pixel blocks. The owned flag is set only by create's private
 * constructor, and only owned memory is freed by the destructor.
 */
#include "gfx/pixel_buffer.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "base/log.h"

std::unique_ptr<PixelBuffer> PixelBuffer::create(Point size) {
  if (size.x < 0 || size.y < 0) throw std::invalid_argument("PixelBuffer::create: negative size");
  // Keeps 2 × width + 3 in pitch_for within int32: the largest width accepted gives 2 × width + 3
  // no higher than INT32_MAX.
  if (size.x > (std::numeric_limits<int32_t>::max() - 3) / 2) {
    log() << "PixelBuffer::create width " << size.x << " too large\n";
    return nullptr;
  }
  const int32_t pitch = pitch_for(size.x);
  // For width 3 the pitch is (6 + 3) & ~3 = 8 bytes, so each row has one padding pixel.
  const size_t bytes = static_cast<size_t>(pitch) * static_cast<size_t>(size.y);
  // calloc keeps new surfaces deterministic (black) and checks the product;
  // one extra word keeps the pointer valid for empty buffers.
  auto* memory = static_cast<uint16_t*>(std::calloc(bytes + 4, 1));
  if (!memory) {
    log() << "PixelBuffer::create out of memory " << size.x << "x" << size.y << "\n";
    return nullptr;
  }
  return std::unique_ptr<PixelBuffer>(new PixelBuffer(OwnedTag{}, size.x, size.y, pitch, memory));
}

std::unique_ptr<PixelBuffer> PixelBuffer::copy() const {
  std::unique_ptr<PixelBuffer> copied = create(size());
  if (!copied) return nullptr;
  // Copies only width × 2 bytes per row, because a borrowed source's pitch may differ from the
  // copy's; the copy's padding stays zero.
  for (int32_t y = 0; y < height_; ++y) std::memcpy(copied->row(y), row(y), static_cast<size_t>(width_) * 2);
  return copied;
}

PixelBuffer::PixelBuffer(int32_t width, int32_t height, int32_t pitch, uint16_t* pixels)
    : width_(width), height_(height), pitch_(pitch), pixels_(pixels), owned_(false) {
  // Borrowed pixels may be null only when the buffer has no area.
  if (width < 0 || height < 0 || pitch < 2 * static_cast<int64_t>(width) || pitch % 2 != 0 ||
      (!pixels && width > 0 && height > 0))
    throw std::invalid_argument("PixelBuffer: bad geometry for borrowed pixels");
}

PixelBuffer::PixelBuffer(OwnedTag, int32_t width, int32_t height, int32_t pitch, uint16_t* pixels)
    : width_(width), height_(height), pitch_(pitch), pixels_(pixels), owned_(true) {}

PixelBuffer::~PixelBuffer() {
  if (owned_) std::free(pixels_);
}
