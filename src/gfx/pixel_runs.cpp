#include "gfx/pixel_runs.h"

#include "gfx/pixel_buffer.h"

RunKind classify_pixel(uint16_t pixel) {
  if (pixel == 0xF81F) return RunKind::key;
  return (pixel & 0x0020) ? RunKind::opaque : RunKind::translucent;
}

namespace {

// Appends the runs of one row to `out`: maximal runs of one kind first, then
// short ones folded into mixed runs, neighbouring mixed runs joined.
void add_row(const uint16_t* row, uint32_t width, std::vector<PixelRun>& out) {
  const size_t first = out.size();
  uint32_t x = 0;
  while (x < width) {
    const RunKind kind = classify_pixel(row[x]);
    uint32_t end = x + 1;
    while (end < width && classify_pixel(row[end]) == kind) ++end;
    const RunKind kept = (end - x < PixelRuns::kShortestRun) ? RunKind::mixed : kind;
    if (out.size() > first && out.back().kind == RunKind::mixed && kept == RunKind::mixed)
      out.back().end = end;
    else
      out.push_back({end, kept});
    x = end;
  }
}

}  // namespace

PixelRuns::PixelRuns(const PixelBuffer& pixels) {
  const int32_t height = pixels.height();
  row_first_.reserve(static_cast<size_t>(height) + 1);
  for (int32_t y = 0; y < height; ++y) {
    row_first_.push_back(static_cast<uint32_t>(runs_.size()));
    add_row(pixels.row(y), static_cast<uint32_t>(pixels.width()), runs_);
  }
  row_first_.push_back(static_cast<uint32_t>(runs_.size()));
}
