/*
 * Splits a destination range into head, tiled middle and tail lengths. It then trims the front
 * against lo and the back against hi, keeping the source offsets and the middle phase in line with
 * each cut.
 */
#include "gfx/nine_slice.h"

AxisPlan plan_axis(int32_t p, int32_t n, int32_t a, int32_t b, int32_t c, int32_t d, int32_t lo, int32_t hi) {
  AxisPlan plan;
  plan.dst = p;
  plan.len = n;
  plan.head_src = a;
  const int32_t head_full = b - a;
  const int32_t tail_full = d - c;
  // When the range has room for both ends in full, head and tail keep their natural size and the
  // rest becomes middle.
  if (int64_t{n} > int64_t{head_full} + tail_full) {
    plan.head_len = head_full;
    plan.tail_src = c;
    plan.tail_len = tail_full;
  } else {
    // For n = 5 with head 4 and tail 1: h is 2 and t is 2, then t is capped to 1 and h becomes 3,
    // leaving a middle of 1.
    int32_t h = n / 2;
    int32_t t = (n - 1) / 2;
    if (h > head_full) {
      t += h - head_full;
      h = head_full;
    }
    if (t > tail_full) {
      h += t - tail_full;
      t = tail_full;
    }
    plan.head_len = h;
    plan.tail_len = t;
    // The tail is read from its end, so a shortened tail keeps its last pixels.
    plan.tail_src = d - t;
  }
  plan.mid_len = n - plan.head_len - plan.tail_len;

  // Front clip: cut pixels come off the head first, then the middle (moving its phase), then the
  // tail.
  if (p < lo) {
    const int32_t cut = lo - p;
    plan.dst = lo;
    if (cut < plan.head_len) {
      plan.head_src += cut;
      plan.head_len -= cut;
      plan.len = n - cut;
    } else {
      const int32_t rest = cut - plan.head_len;
      plan.len -= plan.head_len;
      plan.head_len = 0;
      if (rest < plan.mid_len) {
        plan.mid_len -= rest;
        plan.len -= rest;
        // An empty middle band has no period; its pixels start at phase 0.
        plan.phase = (c > b) ? rest % (c - b) : 0;
      } else {
        const int32_t rest2 = rest - plan.mid_len;
        plan.len -= plan.mid_len;
        plan.mid_len = 0;
        if (rest2 >= plan.tail_len) {
          plan.len = 0;
          plan.tail_len = 0;
        } else {
          plan.tail_src += rest2;
          plan.tail_len -= rest2;
          plan.len -= rest2;
        }
      }
    }
  }

  // Back clip: the overflow comes off the tail first, then the middle, then the head.
  if (int64_t{plan.dst} + plan.len > hi) {
    int32_t over = static_cast<int32_t>(int64_t{plan.dst} + plan.len - hi);
    plan.len -= over;
    if (over <= plan.tail_len) {
      plan.tail_len -= over;
    } else {
      over -= plan.tail_len;
      plan.tail_len = 0;
      if (over <= plan.mid_len) {
        plan.mid_len -= over;
      } else {
        plan.head_len -= over - plan.mid_len;
        plan.mid_len = 0;
      }
    }
  }
  return plan;
}
