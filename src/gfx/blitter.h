// The per-pixel rule by which picture (or surface) pixels are put onto a
// target row. Every drawing routine calls one of these operations per row
// span; dst points at target pixels, src at source pixels.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "gfx/pixel_runs.h"

class PixelBuffer;

class Blitter {
 public:
  virtual ~Blitter() = default;

  // Source pixel i for target pixel i of [dst, dst_end); row is informative.
  virtual void copy(uint16_t* dst, uint16_t* dst_end, const uint16_t* src, int32_t row) = 0;
  // Target pixel i takes source index x >> 10, then x += step (22.10 fixed point).
  virtual void stretch(uint16_t* dst, uint16_t* dst_end, const uint16_t* src_row, uint32_t x, uint32_t step,
                       int32_t row) = 0;
  // Target pixel i takes source index (x0 + i) >> shift.
  virtual void copy_shifted(uint16_t* dst, const uint16_t* src_row, int32_t x0, int32_t count, uint32_t shift) = 0;
  // Like copy_shifted, but the unshifted index wraps from wrap_to back to
  // wrap_from; needs wrap_from <= x0 < wrap_to (std::invalid_argument otherwise).
  virtual void tile_shifted(uint16_t* dst, const uint16_t* src_row, int32_t x0, int32_t count, uint32_t shift,
                            int32_t wrap_from, int32_t wrap_to) = 0;
  virtual std::unique_ptr<Blitter> clone() const = 0;

  // copy of the source columns [x0, x0 + count) of row `row` of a source
  // whose runs are known (pictures keep them): the same result as copy, but
  // whole runs are skipped or moved at once.
  virtual void copy_runs(uint16_t* dst, const uint16_t* src_row, const PixelRuns& /*runs*/, int32_t row, int32_t x0,
                         int32_t count) {
    copy(dst, dst + count, src_row + x0, row);
  }
  // copy_runs on several rows: target row i begins at dst + i × pitch (in
  // pixels) and takes source row rows[i].
  virtual void copy_runs_rows(uint16_t* dst, ptrdiff_t pitch, const PixelBuffer& source, const PixelRuns& runs,
                              std::span<const int32_t> rows, int32_t x0, int32_t count);
};
