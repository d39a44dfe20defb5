// The arithmetic of layout: how a child with an anchor mode, two borders and
// an extent hangs in a parent (or a table cell) of a given length. Signed
// 32-bit integers that wrap like the machine words they were designed for
// (skins are outside input, so sums must not be undefined behaviour);
// divisions truncate toward zero.
#pragma once
#include <algorithm>
#include <cstdint>
#include <string_view>

#include "gfx/point.h"

// Which axis a layout pass works on.
enum class Axis : uint8_t { x, y };

// Anchor modes, the words of "anchor_x" / "anchor_y".
namespace anchor {
inline constexpr int32_t min_side = 0, both_side = 1, max_side = 2, ratio = 3, center = 4, min_side_no_size = 5,
                         max_side_no_size = 6;
}

// The mode named by an anchor word (exact match); BOTH_SIDE for any other.
int32_t parse_anchor(std::u16string_view word);

constexpr int32_t wrap_add(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
constexpr int32_t wrap_sub(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
constexpr int32_t wrap_mul(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
constexpr Point wrap_add(Point a, Point b) { return {wrap_add(a.x, b.x), wrap_add(a.y, b.y)}; }
constexpr Point wrap_sub(Point a, Point b) { return {wrap_sub(a.x, b.x), wrap_sub(a.y, b.y)}; }
// Truncating division that cannot trap: b must not be 0; INT32_MIN / -1 wraps.
constexpr int32_t wrap_div(int32_t a, int32_t b) { return b == -1 ? wrap_sub(0, a) : a / b; }

// E: the room a child of extent s needs in its parent.
constexpr int32_t outer_extent(int32_t mode, int32_t b0, int32_t s, int32_t b1) {
  switch (mode) {
    case anchor::min_side: return wrap_add(b0, s);
    case anchor::max_side: return wrap_add(s, b1);
    case anchor::min_side_no_size:
    case anchor::max_side_no_size: return 0;
    default: return wrap_add(wrap_add(b0, s), b1);
  }
}

// S: the extent a child with preferred extent pref gets in a parent of length p.
constexpr int32_t layout_size(int32_t mode, int32_t b0, int32_t pref, int32_t b1, int32_t p) {
  int32_t room = mode == anchor::min_side   ? wrap_sub(p, b0)
                 : mode == anchor::max_side ? wrap_sub(p, b1)
                                            : wrap_sub(wrap_sub(p, b0), b1);
  int32_t s = mode == anchor::both_side                                              ? room
              : mode == anchor::min_side_no_size || mode == anchor::max_side_no_size ? pref
                                                                                     : std::min(pref, room);
  return std::max(s, 0);
}

// O: the child's offset from the parent's near edge.
constexpr int32_t layout_offset(int32_t mode, int32_t b0, int32_t s, int32_t b1, int32_t p) {
  switch (mode) {
    case anchor::max_side:
    case anchor::max_side_no_size: return std::max(wrap_sub(wrap_sub(p, s), b1), 0);
    case anchor::center:
      return wrap_add(b0, std::max(wrap_sub(wrap_sub(wrap_sub(p, b0), b1) / 2, s / 2), 0));
    default: return b0;
  }
}

// B: the borders a table cell adds to its child's extent.
constexpr int32_t border_sum(int32_t mode, int32_t b0, int32_t b1) {
  switch (mode) {
    case anchor::min_side:
    case anchor::min_side_no_size: return b0;
    case anchor::max_side:
    case anchor::max_side_no_size: return b1;
    default: return wrap_add(b0, b1);
  }
}
