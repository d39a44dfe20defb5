#include "gfx/pixel_runs.h"

#include <cstring>

#include "gfx/pixel_buffer.h"

namespace {

// Reads 8 bytes without alignment requirements.
uint64_t load8(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Appends the runs of one row, given each pixel's action: maximal runs of one
// action, then short ones joined into mixed runs. Skipped runs at either end
// of the row stay skips, whatever their length: they cost no call at all.
void add_row(const uint8_t* actions, uint32_t width, std::vector<PixelRun>& out) {
  const size_t first = out.size();
  uint32_t x = 0;
  while (x < width) {
    const uint8_t action = actions[x];
    const uint64_t eight = action * 0x0101010101010101ull;
    uint32_t end = x + 1;
    while (end + 8 <= width && load8(actions + end) == eight) end += 8;
    while (end < width && actions[end] == action) ++end;
    const auto kind = static_cast<RunAction>(action);
    const bool at_edge = x == 0 || end == width;
    const bool short_run = end - x < PixelRuns::kShortRun && !(kind == RunAction::skip && at_edge);
    const RunAction kept = short_run ? RunAction::mixed : kind;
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
  const auto width = static_cast<uint32_t>(pixels.width());
  for (View& view : views_) view.row_first.reserve(static_cast<size_t>(height) + 1);
  // Per pixel, the action of the translucent view (skip 0, copy 1, mixed 2);
  // the other two views follow from it.
  std::vector<uint8_t> kinds(width), actions(width);
  static_assert(static_cast<int>(RunAction::skip) == 0 && static_cast<int>(RunAction::copy) == 1 &&
                static_cast<int>(RunAction::mixed) == 2);
  auto add = [&](RunView v, const uint8_t* row_actions) {
    View& view = views_[static_cast<int>(v)];
    view.row_first.push_back(static_cast<uint32_t>(view.runs.size()));
    add_row(row_actions, width, view.runs);
  };
  for (int32_t y = 0; y < height; ++y) {
    const uint16_t* row = pixels.row(y);
    for (uint32_t x = 0; x < width; ++x) {
      const uint16_t p = row[x];
      kinds[x] = p == 0xF81F ? 0 : (p & 0x0020) ? 1 : 2;
    }
    add(RunView::translucent, kinds.data());
    for (uint32_t x = 0; x < width; ++x) actions[x] = kinds[x] != 0;
    add(RunView::keyed, actions.data());
    for (uint32_t x = 0; x < width; ++x) actions[x] = kinds[x] == 1;
    add(RunView::opaque_only, actions.data());
  }
  const uint64_t all = uint64_t{width} * static_cast<uint64_t>(height);
  for (View& view : views_) {
    view.row_first.push_back(static_cast<uint32_t>(view.runs.size()));
    uint64_t whole = 0;  // pixels in skipped or copied runs
    for (int32_t y = 0; y < height; ++y)
      for (uint32_t i = view.row_first[y], start = 0; i < view.row_first[y + 1]; start = view.runs[i++].end)
        if (view.runs[i].action != RunAction::mixed) whole += view.runs[i].end - start;
    view.useful = all > 0 && whole * 4 >= all;
    view.drawn_first.reserve(static_cast<size_t>(height) + 1);
    for (int32_t y = 0; y < height; ++y) {
      view.drawn_first.push_back(static_cast<uint32_t>(view.drawn.size()));
      for (uint32_t i = view.row_first[y], start = 0; i < view.row_first[y + 1]; start = view.runs[i++].end)
        if (view.runs[i].action != RunAction::skip) view.drawn.push_back({start, view.runs[i].end, view.runs[i].action});
    }
    view.drawn_first.push_back(static_cast<uint32_t>(view.drawn.size()));
  }
}
