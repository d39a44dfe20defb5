// The runs of one picture's rows, found once when the picture is made, so that
// blitters skip or memcpy whole runs instead of testing every pixel. A rule
// sees pixels in one of three ways (its view); each view has its own runs:
//   keyed        key: skip, anything else: copy
//   opaque_only  opaque: copy, anything else: skip
//   translucent  key: skip, opaque: copy, anything else: mixed
// Mixed runs go to the rule's per-pixel kernel; runs shorter than kShortRun
// inside a row join them, where one call costs less than many tiny ones.
// (Translucent pixels are left to that kernel: it reads the target either
// way, and a separate blend costs more calls than it saves.)
#pragma once
#include <cstdint>
#include <span>
#include <vector>

class PixelBuffer;

enum class RunView : uint8_t { keyed = 0, opaque_only = 1, translucent = 2 };
enum class RunAction : uint8_t { skip, copy, mixed };

// A run begins where the previous one of its row ends (the first at 0).
struct PixelRun {
  uint32_t end;
  RunAction action;
};

using RowRuns = std::span<const PixelRun>;

// A run that is not skipped, with both of its ends: [start, end).
struct DrawnRun {
  uint32_t start;
  uint32_t end;
  RunAction action;
};

using RowDrawnRuns = std::span<const DrawnRun>;

class PixelRuns {
 public:
  static constexpr uint32_t kShortRun = 16;

  PixelRuns() = default;
  explicit PixelRuns(const PixelBuffer& pixels);

  // Whether a view's runs pay their way: at least a quarter of the pixels lie
  // in runs that are skipped or copied whole. Otherwise the per-pixel kernel
  // on whole rows is faster than reading the runs.
  bool useful(RunView view) const { return views_[static_cast<int>(view)].useful; }
  // The runs of row y (0 <= y < height) in one view; they cover the whole row.
  RowRuns row(RunView view, int32_t y) const {
    const View& v = views_[static_cast<int>(view)];
    return RowRuns(v.runs.data() + v.row_first[y], v.runs.data() + v.row_first[y + 1]);
  }
  // Only the copied and mixed runs of row y in one view, for drawing whole
  // rows: no skips to step over, and no run end to look back for.
  RowDrawnRuns drawn(RunView view, int32_t y) const {
    const View& v = views_[static_cast<int>(view)];
    return RowDrawnRuns(v.drawn.data() + v.drawn_first[y], v.drawn.data() + v.drawn_first[y + 1]);
  }

 private:
  struct View {
    std::vector<PixelRun> runs;
    std::vector<uint32_t> row_first;  // index of each row's first run, plus the end
    std::vector<DrawnRun> drawn;
    std::vector<uint32_t> drawn_first;  // as row_first, for drawn
    bool useful = false;
  };
  View views_[3];
};
