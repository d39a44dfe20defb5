// How one axis of a nine-slice picture covers a destination range: a fixed
// head from [a, b), a middle tiled from [b, c), a fixed tail from [c, d),
// with the parts that fall outside the visible range [lo, hi) cut away.
#pragma once
#include <cstdint>

struct AxisPlan {
  int32_t dst = 0;       // first visible destination coordinate
  int32_t len = 0;       // visible length (head_len + mid_len + tail_len)
  int32_t head_src = 0;  // first source coordinate of the head
  int32_t head_len = 0;
  int32_t tail_src = 0;
  int32_t tail_len = 0;
  int32_t phase = 0;     // offset of the first middle pixel within the period c - b
  int32_t mid_len = 0;
};

// Plan for the destination range [p, p + n) drawn from a ≤ b ≤ c ≤ d,
// visible within [lo, hi) (lo < hi, and the range meets it). When n does not
// exceed head + tail, the two share it and one middle pixel remains.
AxisPlan plan_axis(int32_t p, int32_t n, int32_t a, int32_t b, int32_t c, int32_t d, int32_t lo, int32_t hi);
