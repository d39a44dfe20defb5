/*
 * Default multi-row copy_runs: one copy_runs call per listed source row, the target advancing
 * pitch pixels each time.
 */
#include "gfx/blitter.h"

#include "gfx/pixel_buffer.h"

void Blitter::copy_runs_rows(uint16_t* dst, ptrdiff_t pitch, const PixelBuffer& source, const PixelRuns& runs,
                             std::span<const int32_t> rows, int32_t x0, int32_t count) {
  for (int32_t row : rows) {
    copy_runs(dst, source.row(row), runs, row, x0, count);
    dst += pitch;
  }
}
