#include "gfx/pixel_runs.h"

#include "gfx/pixel_buffer.h"

RunAction action_of(RunView view, uint16_t pixel) {
  const bool key = pixel == 0xF81F;
  const bool opaque = (pixel & 0x0020) != 0;
  switch (view) {
    case RunView::keyed: return key ? RunAction::skip : RunAction::copy;
    case RunView::opaque_only: return opaque ? RunAction::copy : RunAction::skip;
    case RunView::translucent: break;
  }
  return key ? RunAction::skip : opaque ? RunAction::copy : RunAction::blend;
}

namespace {

// Appends the runs of one row: maximal runs of one action, then short ones
// joined into mixed runs. Skipped runs at either end of the row stay skips,
// whatever their length: they cost no call at all.
void add_row(const uint16_t* row, uint32_t width, RunView view, std::vector<PixelRun>& out) {
  const size_t first = out.size();
  uint32_t x = 0;
  while (x < width) {
    const RunAction action = action_of(view, row[x]);
    uint32_t end = x + 1;
    while (end < width && action_of(view, row[end]) == action) ++end;
    const bool at_edge = x == 0 || end == width;
    const bool short_run = end - x < PixelRuns::kShortRun && !(action == RunAction::skip && at_edge);
    const RunAction kept = short_run ? RunAction::mixed : action;
    if (out.size() > first && out.back().action == RunAction::mixed && kept == RunAction::mixed)
      out.back().end = end;
    else
      out.push_back({end, kept});
    x = end;
  }
}

}  // namespace

PixelRuns::PixelRuns(const PixelBuffer& pixels) {
  const int32_t height = pixels.height();
  for (int v = 0; v < 3; ++v) {
    View& view = views_[v];
    view.row_first.reserve(static_cast<size_t>(height) + 1);
    for (int32_t y = 0; y < height; ++y) {
      view.row_first.push_back(static_cast<uint32_t>(view.runs.size()));
      add_row(pixels.row(y), static_cast<uint32_t>(pixels.width()), static_cast<RunView>(v), view.runs);
    }
    view.row_first.push_back(static_cast<uint32_t>(view.runs.size()));
  }
}
