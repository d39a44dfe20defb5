#include "gfx/fill_kernels.h"

#include "gfx/kernel_target.h"

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <utility>

namespace {

// Masks that keep, after a right shift by 1..4, only the bits that stay inside
// each channel. Every formula below is free of carries and borrows between
// channels (each channel's result stays in 0..its maximum), so computing it on
// 16-bit lanes gives the same bits as computing it on pairs packed in 32 bits.
constexpr uint16_t kHalf = 0x7BEF;     // (p >> 1)
constexpr uint16_t kQuarter = 0x39E7;  // (p >> 2)
constexpr uint16_t kEighth = 0x18E3;   // (p >> 3)
constexpr uint16_t kSixteenth = 0x0861;  // (p >> 4); also the one-step bias

template <int Level>
inline uint16_t darken(uint16_t p) {
  const uint16_t p1 = (p >> 1) & kHalf;
  const uint16_t p2 = (p >> 2) & kQuarter;
  const uint16_t p3 = (p >> 3) & kEighth;
  const uint16_t p4 = (p >> 4) & kSixteenth;
  if constexpr (Level == 0) return 0;
  else if constexpr (Level == 1) return p4;
  else if constexpr (Level == 2) return p3;
  else if constexpr (Level == 3) return p2 - p4;
  else if constexpr (Level == 4) return p2;
  else if constexpr (Level == 5) return p2 + p4 + kSixteenth;
  else if constexpr (Level == 6) return p1 - p3;
  else if constexpr (Level == 7) return p1 - p4;
  else if constexpr (Level == 8) return p1;
  else if constexpr (Level == 9) return p1 + p4 + kSixteenth;
  else if constexpr (Level == 10) return p1 + p3 + kSixteenth;
  else if constexpr (Level == 11) return p1 + p3 + p4 + kSixteenth;
  else if constexpr (Level == 12) return p - p2;
  else if constexpr (Level == 13) return p - p2 + p4;
  else if constexpr (Level == 14) return p - p3;
  else if constexpr (Level == 15) return p - p4;
  else return p;
}

template <int Level>
[[gnu::always_inline]] inline void darken_span(uint16_t* first, uint16_t* end) {
  const auto n = end - first;
  for (decltype(end - first) i = 0; i < n; ++i) first[i] = darken<Level>(first[i]);
}

// One loop per level, all inside one function so that every loop is built
// for each target of the kernel.
template <int... Levels>
[[gnu::always_inline]] inline void darken_level_span(uint16_t* first, uint16_t* end, int level,
                                                     std::integer_sequence<int, Levels...>) {
  ((level == Levels ? darken_span<Levels>(first, end) : void()), ...);
}

}  // namespace

void fill_solid_565(uint16_t* first, uint16_t* end, uint16_t pixel) {
  // 16-bit stores at unaligned ends, the doubled 32-bit pixel in between: the
  // C library's wide-character fill is the fastest 32-bit fill there is.
  if (first >= end) return;
  if (reinterpret_cast<uintptr_t>(first) & 2) *first++ = pixel;
  if (first < end && (reinterpret_cast<uintptr_t>(end) & 2)) *--end = pixel;
  const uint32_t doubled = pixel | (uint32_t{pixel} << 16);
  static_assert(sizeof(wchar_t) == sizeof(uint32_t));
  std::wmemset(reinterpret_cast<wchar_t*>(first), static_cast<wchar_t>(doubled), static_cast<size_t>(end - first) / 2);
}

VANTORO_PIXEL_KERNEL void fill_darken_565(uint16_t* first, uint16_t* end, int level) {
  level = std::clamp(level, 0, 16);
  if (level == 16) return;
  darken_level_span(first, end, level, std::make_integer_sequence<int, 16>{});
}

int darken_level(int32_t alpha) {
  const int64_t level = (static_cast<int64_t>(alpha) + 8) / 16;
  return static_cast<int>(std::clamp<int64_t>(level, 0, 16));
}
