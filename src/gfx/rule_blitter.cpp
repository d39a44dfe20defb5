#include "gfx/rule_blitter.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "gfx/pixel_buffer.h"

namespace {

// Source pixels are gathered into a stack buffer of this many pixels before
// the kernel combines them with the target.
constexpr size_t kChunk = 256;

// Tiles with a period up to this are expanded into a pattern at least
// kPatternMin pixels long, so that the kernel sees long spans even when the
// tiled band is one or two pixels wide.
constexpr uint32_t kPatternPeriodMax = 256;
constexpr uint32_t kPatternMin = 128;

// Spans narrower than this are drawn row after row by one multi-row kernel
// call; wider ones follow the runs.
constexpr int32_t kRunsFrom = 128;

}  // namespace

void RuleBlitter::copy(uint16_t* dst, uint16_t* dst_end, const uint16_t* src, int32_t) {
  if (dst_end > dst) rule_.span(dst, src, static_cast<size_t>(dst_end - dst));
}

void RuleBlitter::stretch(uint16_t* dst, uint16_t* dst_end, const uint16_t* src_row, uint32_t x, uint32_t step,
                          int32_t) {
  if (dst_end <= dst) return;
  size_t n = static_cast<size_t>(dst_end - dst);
  if (step == 1024 && (x & 1023) == 0) return rule_.span(dst, src_row + (x >> 10), n);
  if (step == 512 && (x & 511) == 0) return shifted(dst, src_row, x >> 9, n, 1);
  if (plain_copy()) return gather_stretch_565(dst, src_row, x, step, n);
  uint16_t gathered[kChunk];
  while (n > 0) {
    const size_t k = std::min(n, kChunk);
    gather_stretch_565(gathered, src_row, x, step, k);
    rule_.span(dst, gathered, k);
    x += static_cast<uint32_t>(k) * step;
    dst += k;
    n -= k;
  }
}

void RuleBlitter::shifted(uint16_t* dst, const uint16_t* src_row, uint32_t first, size_t count, uint32_t shift) {
  if (shift == 0) return rule_.span(dst, src_row + first, count);
  auto gather = [&](uint16_t* out, uint32_t from, size_t n) {
    if (shift == 1)
      gather_doubled_565(out, src_row, from, n);
    else
      gather_shifted_565(out, src_row, from, shift, n);
  };
  if (plain_copy()) return gather(dst, first, count);
  uint16_t gathered[kChunk];
  while (count > 0) {
    const size_t k = std::min(count, kChunk);
    gather(gathered, first, k);
    rule_.span(dst, gathered, k);
    first += static_cast<uint32_t>(k);
    dst += k;
    count -= k;
  }
}

void RuleBlitter::copy_shifted(uint16_t* dst, const uint16_t* src_row, int32_t x0, int32_t count, uint32_t shift) {
  if (count > 0) shifted(dst, src_row, static_cast<uint32_t>(x0), static_cast<size_t>(count), shift);
}

void RuleBlitter::tile_shifted(uint16_t* dst, const uint16_t* src_row, int32_t x0, int32_t count, uint32_t shift,
                               int32_t wrap_from, int32_t wrap_to) {
  if (!(wrap_from <= x0 && x0 < wrap_to))
    throw std::invalid_argument("Blitter::tile_shifted: x0 must lie in [wrap_from, wrap_to)");
  if (count <= 0) return;
  const uint32_t period = static_cast<uint32_t>(wrap_to - wrap_from);
  uint32_t phase = static_cast<uint32_t>(x0 - wrap_from);
  size_t left = static_cast<size_t>(count);
  if (period > kPatternPeriodMax || left <= period - phase) {
    // Long period: one span per period.
    uint32_t index = static_cast<uint32_t>(x0);
    while (left > 0) {
      const size_t k = std::min<size_t>(left, static_cast<uint32_t>(wrap_to) - index);
      shifted(dst, src_row, index, k, shift);
      dst += k;
      left -= k;
      index = static_cast<uint32_t>(wrap_from);
    }
    return;
  }
  // Short period: repeat it into a pattern of whole periods, then draw the
  // pattern span by span.
  uint16_t pattern[kPatternMin + kPatternPeriodMax];
  const uint32_t repeats = (kPatternMin + period - 1) / period;
  const uint32_t length = repeats * period;
  gather_shifted_565(pattern, src_row, static_cast<uint32_t>(wrap_from), shift, period);
  for (uint32_t filled = period; filled < length;) {
    const uint32_t k = std::min(filled, length - filled);
    std::memcpy(pattern + filled, pattern, k * sizeof(uint16_t));
    filled += k;
  }
  while (left > 0) {
    const size_t k = std::min<size_t>(left, length - phase);
    rule_.span(dst, pattern + phase, k);
    dst += k;
    left -= k;
    phase = 0;
  }
}

inline void RuleBlitter::run_row(uint16_t* dst, const uint16_t* src_row, RowRuns runs, uint32_t first,
                                 uint32_t last) const {
  auto apply = [&](RunAction action, uint32_t lo, uint32_t hi) {
    // Copies and skips are by far the most common runs.
    if (action == RunAction::copy)
      std::memcpy(dst + (lo - first), src_row + lo, (hi - lo) * sizeof(uint16_t));
    else if (action == RunAction::mixed)
      rule_.span(dst + (lo - first), src_row + lo, hi - lo);
  };
  if (first == 0 && !runs.empty() && last == runs.back().end) {
    // The whole row, the usual case: no run is cut.
    uint32_t lo = 0;
    for (const PixelRun& run : runs) {
      apply(run.action, lo, run.end);
      lo = run.end;
    }
    return;
  }
  const PixelRun* run = runs.data();
  const PixelRun* const end = run + runs.size();
  if (first > 0)
    run = std::upper_bound(run, end, first, [](uint32_t x, const PixelRun& r) { return x < r.end; });
  for (uint32_t lo = first; run != end && lo < last; ++run) {
    const uint32_t hi = std::min(run->end, last);
    apply(run->action, lo, hi);
    lo = hi;
  }
}

// Whole rows, the usual case: no run is cut, and skipped runs are not even
// visited.
void RuleBlitter::whole_rows(uint16_t* dst, ptrdiff_t pitch, const PixelBuffer& source, const PixelRuns& runs,
                             std::span<const int32_t> rows) const {
  const SpanKernel mixed = rule_.span;
  const RunView view = rule_.view;
  const uint16_t* const pixels = source.pixels();
  const ptrdiff_t src_pitch = source.pitch() / 2;
  for (int32_t row : rows) {
    const uint16_t* src_row = pixels + row * src_pitch;
    for (const DrawnRun& run : runs.drawn(view, row)) {
      if (run.action == RunAction::copy)
        std::memcpy(dst + run.start, src_row + run.start, (run.end - run.start) * sizeof(uint16_t));
      else
        mixed(dst + run.start, src_row + run.start, run.end - run.start);
    }
    dst += pitch;
  }
}

void RuleBlitter::copy_runs(uint16_t* dst, const uint16_t* src_row, const PixelRuns& runs, int32_t row, int32_t x0,
                            int32_t count) {
  if (count <= 0) return;
  if (!rule_.uses_runs || !runs.useful(rule_.view)) return rule_.span(dst, src_row + x0, static_cast<size_t>(count));
  run_row(dst, src_row, runs.row(rule_.view, row), static_cast<uint32_t>(x0), static_cast<uint32_t>(x0 + count));
}

void RuleBlitter::copy_runs_rows(uint16_t* dst, ptrdiff_t pitch, const PixelBuffer& source, const PixelRuns& runs,
                                 std::span<const int32_t> rows, int32_t x0, int32_t count) {
  if (count <= 0) return;
  if (!rule_.uses_runs || count < kRunsFrom || !runs.useful(rule_.view))
    return rule_.rows(dst, pitch, source.pixels() + x0, source.pitch() / 2, rows.data(), rows.size(),
                      static_cast<size_t>(count));
  if (x0 == 0 && count == source.width()) return whole_rows(dst, pitch, source, runs, rows);
  for (int32_t row : rows) {
    run_row(dst, source.row(row), runs.row(rule_.view, row), static_cast<uint32_t>(x0),
            static_cast<uint32_t>(x0 + count));
    dst += pitch;
  }
}
