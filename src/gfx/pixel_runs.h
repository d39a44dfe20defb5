// The runs of one picture's rows, found once when the picture is made: spans of
// transparent key, opaque and translucent pixels. Blitters skip or memcpy
// whole runs instead of testing every pixel; stretches of short runs are
// merged into "mixed" runs that the per-pixel kernels handle.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

class PixelBuffer;

enum class RunKind : uint8_t {
  key,          // only 0xF81F
  opaque,       // only pixels with bit 5 set
  translucent,  // only pixels with bit 5 clear, other than the key
  mixed,        // anything
};

// A run begins where the previous one of its row ends (the first at 0).
struct PixelRun {
  uint32_t end;
  RunKind kind;
};

using RowRuns = std::span<const PixelRun>;

class PixelRuns {
 public:
  // Runs shorter than this become part of a mixed run.
  static constexpr uint32_t kShortestRun = 8;

  PixelRuns() = default;
  explicit PixelRuns(const PixelBuffer& pixels);

  bool empty() const { return row_first_.empty(); }
  // The runs of row y (0 <= y < height); they cover the whole row.
  RowRuns row(int32_t y) const {
    return RowRuns(runs_.data() + row_first_[y], runs_.data() + row_first_[y + 1]);
  }

 private:
  std::vector<PixelRun> runs_;
  std::vector<uint32_t> row_first_;  // index of each row's first run, plus the end
};

RunKind classify_pixel(uint16_t pixel);
