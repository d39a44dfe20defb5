/*
 * Pixel rules of the blitters, each a pure function of one target and one source pixel, plugged as
 * templates into a single-row loop and a multi-row loop and exported by a macro as paired _565 and
 * _rows_565 kernels. Plain copy uses memmove instead. Three gather kernels fill a row from source
 * indices derived from a fixed-point position, a halving or a shift. The loops are forced inline
 * into the exported kernels.
 */
#include "gfx/blit_kernels.h"

#include <cstring>

#include "gfx/kernel_target.h"

namespace {

// 1/4, 1/2 and 3/4 of a target pixel, per channel, without carries between
// channels; the sums with the source are plain 16-bit additions.
inline uint16_t quarter_of(uint16_t t) { return static_cast<uint16_t>((t & 0xE79F) >> 2); }
inline uint16_t half_of(uint16_t t) { return static_cast<uint16_t>((t & 0xF7DF) >> 1); }
// Half of t, then half of that half added on, giving 1/2 + 1/4; masking the half again before the
// second shift keeps each channel's low bit from sliding into its neighbour.
inline uint16_t three_quarters_of(uint16_t t) {
  const uint16_t h = half_of(t);
  return static_cast<uint16_t>(h + ((h & 0xF7DF) >> 1));
}

// The rules, one pixel at a time: t' = apply(t, s). Selects, not branches.
struct Keyed {
  // Pixels equal to the key leave the target as it was; every other source pixel replaces it.
  static uint16_t apply(uint16_t t, uint16_t s) { return s == kKeyPixel ? t : s; }
};
template <uint16_t (*Part)(uint16_t)>
struct Translucent {
  static uint16_t apply(uint16_t t, uint16_t s) {
    // Computed for every pixel and then dropped by the two selects when s is opaque or the key, so
    // the loop needs no branches.
    const uint16_t blended = static_cast<uint16_t>(s + Part(t));
    const uint16_t shown = (s & kOpaqueBit) ? s : blended;
    // The key check comes last: the key has bit 5 clear, so without it a key pixel would be
    // blended instead of leaving t.
    return s == kKeyPixel ? t : shown;
  }
};
struct OpaqueOnly {
  // The key has bit 5 clear, so "opaque" alone decides.
  static uint16_t apply(uint16_t t, uint16_t s) { return (s & kOpaqueBit) ? s : t; }
};
struct MarkChanged {
  // Example: t = s leaves s as it is; any difference ORs in bit 5, which changes nothing for a
  // source pixel that already has it.
  static uint16_t apply(uint16_t t, uint16_t s) { return static_cast<uint16_t>(s | (t == s ? 0 : kOpaqueBit)); }
};

template <class Rule>
[[gnu::always_inline]] inline void span(uint16_t* dst, const uint16_t* src, size_t n) {
  // Unlike span_apart, this loop makes the compiler no promise that the two ranges are apart.
  for (size_t i = 0; i < n; ++i) dst[i] = Rule::apply(dst[i], src[i]);
}

// Rows of a picture never overlap the target they are drawn on.
template <class Rule>
[[gnu::always_inline]] inline void span_apart(uint16_t* __restrict dst, const uint16_t* __restrict src, size_t n) {
  for (size_t i = 0; i < n; ++i) dst[i] = Rule::apply(dst[i], src[i]);
}

template <class Rule>
[[gnu::always_inline]] inline void rows(uint16_t* dst, ptrdiff_t dst_pitch, const uint16_t* src, ptrdiff_t src_pitch,
                                        const int32_t* src_rows, size_t row_count, size_t n) {
  // Target row r lies r × dst_pitch pixels on; its source row is picked through src_rows[r], so
  // source rows may repeat or come in any order.
  for (size_t r = 0; r < row_count; ++r) span_apart<Rule>(dst + r * dst_pitch, src + src_rows[r] * src_pitch, n);
}

}  // namespace

// memmove rather than memcpy, so the single-row copy stays defined when source and target overlap.
void blit_copy_565(uint16_t* dst, const uint16_t* src, size_t n) {
  std::memmove(dst, src, n * sizeof(uint16_t));
}

void blit_copy_rows_565(uint16_t* dst, ptrdiff_t dst_pitch, const uint16_t* src, ptrdiff_t src_pitch,
                        const int32_t* src_rows, size_t row_count, size_t n) {
  for (size_t r = 0; r < row_count; ++r)
    std::memmove(dst + r * dst_pitch, src + src_rows[r] * src_pitch, n * sizeof(uint16_t));
}

// Defines both exported forms of one rule; the rule's apply is inlined into the loops.
#define VANTORO_RULE_KERNELS(name, Rule)                                                                        \
  VANTORO_PIXEL_KERNEL void name##_565(uint16_t* dst, const uint16_t* src, size_t n) { span<Rule>(dst, src, n); } \
  VANTORO_PIXEL_KERNEL void name##_rows_565(uint16_t* dst, ptrdiff_t dst_pitch, const uint16_t* src,              \
                                            ptrdiff_t src_pitch, const int32_t* src_rows, size_t row_count,        \
                                            size_t n) {                                                           \
    rows<Rule>(dst, dst_pitch, src, src_pitch, src_rows, row_count, n);                                           \
  }

VANTORO_RULE_KERNELS(blit_keyed, Keyed)
VANTORO_RULE_KERNELS(blit_translucent25, Translucent<quarter_of>)
VANTORO_RULE_KERNELS(blit_translucent50, Translucent<half_of>)
VANTORO_RULE_KERNELS(blit_translucent75, Translucent<three_quarters_of>)
VANTORO_RULE_KERNELS(blit_opaque_only, OpaqueOnly)
VANTORO_RULE_KERNELS(blit_mark_changed, MarkChanged)

#undef VANTORO_RULE_KERNELS

VANTORO_PIXEL_KERNEL void gather_stretch_565(uint16_t* dst, const uint16_t* src, uint32_t x, uint32_t step, size_t n) {
  // Example: x = 0 and step = 512 give source indices 0, 0, 1, 1, 2, …; step = 2048 takes every
  // other pixel.
  for (size_t i = 0; i < n; ++i) {
    dst[i] = src[x >> 10];
    x += step;
  }
}

VANTORO_PIXEL_KERNEL void gather_doubled_565(uint16_t* dst, const uint16_t* src, uint32_t first, size_t n) {
  if (n == 0) return;
  src += first >> 1;
  // Example: first = 3, n = 4: src moves to index 1, the odd first pixel takes src[1] alone, one
  // pair then takes index 2 twice, and the leftover last pixel takes index 3, which is (first + i)
  // >> 1 for i = 0..3.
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

VANTORO_PIXEL_KERNEL void gather_shifted_565(uint16_t* dst, const uint16_t* src, uint32_t first, uint32_t shift, size_t n) {
  // With shift 1 this gives the same pixels as gather_doubled; shift 0 is a plain copy.
  for (size_t i = 0; i < n; ++i) dst[i] = src[(first + static_cast<uint32_t>(i)) >> shift];
}
