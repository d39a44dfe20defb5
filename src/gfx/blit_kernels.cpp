#include "gfx/blit_kernels.h"

#include <cstring>

namespace {

// 1/4, 1/2 and 3/4 of a target pixel, per channel, without carries between
// channels; the sums with the source are plain 16-bit additions.
inline uint16_t quarter_of(uint16_t t) { return static_cast<uint16_t>((t & 0xE79F) >> 2); }
inline uint16_t half_of(uint16_t t) { return static_cast<uint16_t>((t & 0xF7DF) >> 1); }
inline uint16_t three_quarters_of(uint16_t t) {
  const uint16_t h = half_of(t);
  return static_cast<uint16_t>(h + ((h & 0xF7DF) >> 1));
}

template <uint16_t (*Part)(uint16_t)>
inline void translucent(uint16_t* dst, const uint16_t* src, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    const uint16_t s = src[i];
    const uint16_t t = dst[i];
    const uint16_t blended = static_cast<uint16_t>(s + Part(t));
    const uint16_t shown = (s & kOpaqueBit) ? s : blended;
    dst[i] = (s == kKeyPixel) ? t : shown;
  }
}

template <uint16_t (*Part)(uint16_t)>
inline void blend(uint16_t* dst, const uint16_t* src, size_t n) {
  for (size_t i = 0; i < n; ++i) dst[i] = static_cast<uint16_t>(src[i] + Part(dst[i]));
}

}  // namespace

void blit_copy_565(uint16_t* dst, const uint16_t* src, size_t n) {
  std::memmove(dst, src, n * sizeof(uint16_t));
}

void blit_keyed_565(uint16_t* dst, const uint16_t* src, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    const uint16_t s = src[i];
    dst[i] = (s == kKeyPixel) ? dst[i] : s;
  }
}

void blit_translucent25_565(uint16_t* dst, const uint16_t* src, size_t n) {
  translucent<quarter_of>(dst, src, n);
}
void blit_translucent50_565(uint16_t* dst, const uint16_t* src, size_t n) {
  translucent<half_of>(dst, src, n);
}
void blit_translucent75_565(uint16_t* dst, const uint16_t* src, size_t n) {
  translucent<three_quarters_of>(dst, src, n);
}

void blend_translucent25_565(uint16_t* dst, const uint16_t* src, size_t n) { blend<quarter_of>(dst, src, n); }
void blend_translucent50_565(uint16_t* dst, const uint16_t* src, size_t n) { blend<half_of>(dst, src, n); }
void blend_translucent75_565(uint16_t* dst, const uint16_t* src, size_t n) {
  blend<three_quarters_of>(dst, src, n);
}

void blit_opaque_only_565(uint16_t* dst, const uint16_t* src, size_t n) {
  // The key has bit 5 clear, so "opaque" alone decides.
  for (size_t i = 0; i < n; ++i) {
    const uint16_t s = src[i];
    dst[i] = (s & kOpaqueBit) ? s : dst[i];
  }
}

void blit_mark_changed_565(uint16_t* dst, const uint16_t* src, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    const uint16_t s = src[i];
    const uint16_t mark = (dst[i] == s) ? 0 : kOpaqueBit;
    dst[i] = static_cast<uint16_t>(s | mark);
  }
}

void gather_stretch_565(uint16_t* dst, const uint16_t* src, uint32_t x, uint32_t step, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    dst[i] = src[x >> 10];
    x += step;
  }
}

void gather_doubled_565(uint16_t* dst, const uint16_t* src, uint32_t first, size_t n) {
  if (n == 0) return;
  src += first >> 1;
  if (first & 1) {
    *dst++ = *src++;
    --n;
  }
  const size_t pairs = n / 2;
  for (size_t j = 0; j < pairs; ++j) {
    dst[2 * j] = src[j];
    dst[2 * j + 1] = src[j];
  }
  if (n & 1) dst[n - 1] = src[pairs];
}

void gather_shifted_565(uint16_t* dst, const uint16_t* src, uint32_t first, uint32_t shift, size_t n) {
  for (size_t i = 0; i < n; ++i) dst[i] = src[(first + static_cast<uint32_t>(i)) >> shift];
}
