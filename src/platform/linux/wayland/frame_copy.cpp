/*
 * Copies 16-bit RGB565 frames into window buffers and finds the rectangle that changed between two
 * buffers. put_frame picks a pixel type and a converter for the buffer's format. put_rows then
 * writes row by row, copying straight when the sizes match and otherwise taking the nearest frame
 * pixel through a precomputed table of columns. changed_area narrows the rows from the top and the
 * bottom, then the columns, over two buffers of the same layout.
 */
#include "platform/linux/wayland/frame_copy.h"

#include <cstring>
#include <vector>

namespace platform::wayland {
namespace {

uint16_t same(uint16_t pixel) { return pixel; }

// Red 31 becomes 31<<3 | 31>>2 = 248 | 7 = 255, and green 63 becomes 252 | 3 = 255, so full
// channels stay full and zero stays zero.
uint32_t widened(uint16_t pixel) {
  const uint32_t red = pixel >> 11;
  const uint32_t green = (pixel >> 5) & 0x3F;
  const uint32_t blue = pixel & 0x1F;
  return (red << 3 | red >> 2) << 16 | (green << 2 | green >> 4) << 8 | (blue << 3 | blue >> 2);
}

// The frame's pitch is in bytes, so the offset is added to a byte pointer before the cast.
const uint16_t* frame_row(const FrameBuffer& frame, int32_t y) {
  return reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(frame.pixels) +
                                           size_t(y) * size_t(frame.pitch));
}

template <typename Pixel>
Pixel* buffer_row(const PixelRows& buffer, const Rect& area, int32_t y) {
  // The stride is applied in bytes and area.x in pixels, after the cast to the pixel type.
  return reinterpret_cast<Pixel*>(buffer.pixels + size_t(area.y + y) * size_t(buffer.stride)) + area.x;
}

// The source index whose pixel centre is nearest to the centre of `index`
// when `from` pixels cover `to`.
int32_t nearest(int32_t index, int32_t to, int32_t from) {
  // Doubling keeps pixel centres in integers: for to=4 and from=2, indexes 0..3 give 2/8, 6/8,
  // 10/8 and 14/8, that is 0, 0, 1 and 1. The 64-bit product cannot overflow.
  return int32_t((int64_t(index) * 2 + 1) * from / (int64_t(to) * 2));
}

template <typename Pixel, Pixel (*convert)(uint16_t)>
void put_rows(const FrameBuffer& frame, const PixelRows& buffer, const Rect& area) {
  const bool same_size = area.width == frame.width && area.height == frame.height;
  std::vector<int32_t> columns;
  if (!same_size) {
    columns.resize(size_t(area.width));
    // Columns are worked out once and then reused for every row.
    for (int32_t x = 0; x < area.width; ++x) columns[size_t(x)] = nearest(x, area.width, frame.width);
  }
  for (int32_t y = 0; y < area.height; ++y) {
    Pixel* out = buffer_row<Pixel>(buffer, area, y);
    if (same_size) {
      const uint16_t* in = frame_row(frame, y);
      // For 16-bit buffers the converter is the identity, so a row is copied whole.
      if constexpr (sizeof(Pixel) == sizeof(uint16_t)) {
        std::memcpy(out, in, size_t(area.width) * sizeof(Pixel));
      } else {
        for (int32_t x = 0; x < area.width; ++x) out[x] = convert(in[x]);
      }
    } else {
      const uint16_t* in = frame_row(frame, nearest(y, area.height, frame.height));
      for (int32_t x = 0; x < area.width; ++x) out[x] = convert(in[columns[size_t(x)]]);
    }
  }
}

template <typename Pixel>
Rect changed_rows(const PixelRows& now, const PixelRows& before, const Rect& area) {
  const size_t bytes = size_t(area.width) * sizeof(Pixel);
  auto differs = [&](int32_t y) {
    return std::memcmp(buffer_row<Pixel>(now, area, y), buffer_row<Pixel>(before, area, y), bytes) != 0;
  };
  int32_t top = 0;
  int32_t bottom = area.height;
  while (top < bottom && !differs(top)) ++top;
  // No differing row means nothing changed; when a row does differ, the loop from the bottom stops
  // at or above row `top`.
  if (top == bottom) return Rect{};
  while (!differs(bottom - 1)) --bottom;
  // Rows between may agree; each one can only widen the columns found so far.
  int32_t left = area.width;
  // Starting with left at the width and right at 0, each row scans only the columns outside the
  // span found so far.
  int32_t right = 0;
  for (int32_t y = top; y < bottom; ++y) {
    const Pixel* a = buffer_row<Pixel>(now, area, y);
    const Pixel* b = buffer_row<Pixel>(before, area, y);
    for (int32_t x = 0; x < left; ++x) {
      if (a[x] != b[x]) {
        left = x;
        break;
      }
    }
    for (int32_t x = area.width; x > right; --x) {
      if (a[x - 1] != b[x - 1]) {
        right = x;
        break;
      }
    }
  }
  // With the area at (10,5) and only its pixel (3,2) differing, this gives Rect{13, 7, 1, 1}.
  return Rect{area.x + left, area.y + top, right - left, bottom - top};
}

}  // namespace

// Two bytes for RGB565 and four for XRGB8888.
int32_t bytes_per_pixel(PixelFormat format) { return format == PixelFormat::rgb565 ? 2 : 4; }

void put_frame(const FrameBuffer& frame, const PixelRows& buffer, const Rect& area) {
  // An empty frame or area writes nothing.
  if (!frame.pixels || frame.width <= 0 || frame.height <= 0 || area.width <= 0 || area.height <= 0) return;
  if (buffer.format == PixelFormat::rgb565) {
    put_rows<uint16_t, same>(frame, buffer, area);
  } else {
    put_rows<uint32_t, widened>(frame, buffer, area);
  }
}

Rect changed_area(const PixelRows& now, const PixelRows& before, const Rect& area) {
  if (area.width <= 0 || area.height <= 0) return Rect{};
  return now.format == PixelFormat::rgb565 ? changed_rows<uint16_t>(now, before, area)
                                           : changed_rows<uint32_t>(now, before, area);
}

}  // namespace platform::wayland
