// Pixel kernels of the blitters: each combines n source pixels with n target
// pixels by one rule, written branch-free so that the compiler vectorises it.
// Key = 0xF81F; "opaque" = bit 5 (0x0020) set; other pixels are translucent
// and pre-multiplied.
#pragma once
#include <cstddef>
#include <cstdint>

using SpanKernel = void (*)(uint16_t* dst, const uint16_t* src, size_t n);
// The same rule on several rows at once (for narrow pictures, where a call per
// row would cost more than the pixels): target row r is dst + r × dst_pitch,
// its source src + src_rows[r] × src_pitch; pitches in pixels. Source and
// target must not overlap.
using RowsKernel = void (*)(uint16_t* dst, ptrdiff_t dst_pitch, const uint16_t* src, ptrdiff_t src_pitch,
                            const int32_t* src_rows, size_t row_count, size_t n);

constexpr uint16_t kKeyPixel = 0xF81F;
constexpr uint16_t kOpaqueBit = 0x0020;

// t' = s
void blit_copy_565(uint16_t* dst, const uint16_t* src, size_t n);
// t' = t under the key, else s
void blit_keyed_565(uint16_t* dst, const uint16_t* src, size_t n);
// t' = t under the key, s where opaque, else s plus 1/4, 1/2 or 3/4 of t
void blit_translucent25_565(uint16_t* dst, const uint16_t* src, size_t n);
void blit_translucent50_565(uint16_t* dst, const uint16_t* src, size_t n);
void blit_translucent75_565(uint16_t* dst, const uint16_t* src, size_t n);
// t' = s where opaque, else t
void blit_opaque_only_565(uint16_t* dst, const uint16_t* src, size_t n);
// t' = s where t = s, else s with bit 5 set
void blit_mark_changed_565(uint16_t* dst, const uint16_t* src, size_t n);

// The multi-row forms of the rules above.
void blit_copy_rows_565(uint16_t* dst, ptrdiff_t dst_pitch, const uint16_t* src, ptrdiff_t src_pitch,
                        const int32_t* src_rows, size_t row_count, size_t n);
void blit_keyed_rows_565(uint16_t* dst, ptrdiff_t dst_pitch, const uint16_t* src, ptrdiff_t src_pitch,
                         const int32_t* src_rows, size_t row_count, size_t n);
void blit_translucent25_rows_565(uint16_t* dst, ptrdiff_t dst_pitch, const uint16_t* src, ptrdiff_t src_pitch,
                                 const int32_t* src_rows, size_t row_count, size_t n);
void blit_translucent50_rows_565(uint16_t* dst, ptrdiff_t dst_pitch, const uint16_t* src, ptrdiff_t src_pitch,
                                 const int32_t* src_rows, size_t row_count, size_t n);
void blit_translucent75_rows_565(uint16_t* dst, ptrdiff_t dst_pitch, const uint16_t* src, ptrdiff_t src_pitch,
                                 const int32_t* src_rows, size_t row_count, size_t n);
void blit_opaque_only_rows_565(uint16_t* dst, ptrdiff_t dst_pitch, const uint16_t* src, ptrdiff_t src_pitch,
                               const int32_t* src_rows, size_t row_count, size_t n);
void blit_mark_changed_rows_565(uint16_t* dst, ptrdiff_t dst_pitch, const uint16_t* src, ptrdiff_t src_pitch,
                                const int32_t* src_rows, size_t row_count, size_t n);

// Source gathers for stretched and shifted drawing (dst and src never overlap):
// dst[i] = src[(x + i × step) >> 10]  (22.10 fixed point)
void gather_stretch_565(uint16_t* dst, const uint16_t* src, uint32_t x, uint32_t step, size_t n);
// dst[i] = src[(first + i) >> 1]  (each source pixel twice)
void gather_doubled_565(uint16_t* dst, const uint16_t* src, uint32_t first, size_t n);
// dst[i] = src[(first + i) >> shift]
void gather_shifted_565(uint16_t* dst, const uint16_t* src, uint32_t first, uint32_t shift, size_t n);
