// The common body of the pixel-rule blitters: every operation gathers source
// pixels as it needs them and hands spans to one kernel of blit_kernels.h.
#pragma once
#include "gfx/blit_kernels.h"
#include "gfx/blitter.h"

// What a blitter does with any span of source pixels (span, or rows of
// spans), and through which view it reads a picture's runs. Without runs
// (uses_runs false) every span goes to `span`.
struct BlitRule {
  SpanKernel span;
  RowsKernel rows;  // span on several rows
  RunView view;
  bool uses_runs;
};

class RuleBlitter : public Blitter {
 public:
  void copy(uint16_t* dst, uint16_t* dst_end, const uint16_t* src, int32_t row) override;
  void stretch(uint16_t* dst, uint16_t* dst_end, const uint16_t* src_row, uint32_t x, uint32_t step,
               int32_t row) override;
  void copy_shifted(uint16_t* dst, const uint16_t* src_row, int32_t x0, int32_t count, uint32_t shift) override;
  void tile_shifted(uint16_t* dst, const uint16_t* src_row, int32_t x0, int32_t count, uint32_t shift,
                    int32_t wrap_from, int32_t wrap_to) override;
  void copy_runs(uint16_t* dst, const uint16_t* src_row, const PixelRuns& runs, int32_t row, int32_t x0,
                 int32_t count) override;
  void copy_runs_rows(uint16_t* dst, ptrdiff_t pitch, const PixelBuffer& source, const PixelRuns& runs,
                      std::span<const int32_t> rows, int32_t x0, int32_t count) override;

 protected:
  explicit RuleBlitter(const BlitRule& rule) : rule_(rule) {}

 private:
  void shifted(uint16_t* dst, const uint16_t* src_row, uint32_t first, size_t count, uint32_t shift);
  void run_row(uint16_t* dst, const uint16_t* src_row, RowRuns runs, uint32_t first, uint32_t last) const;
  void whole_rows(uint16_t* dst, ptrdiff_t pitch, const PixelBuffer& source, const PixelRuns& runs,
                  std::span<const int32_t> rows) const;
  bool plain_copy() const { return rule_.span == &blit_copy_565; }

  const BlitRule& rule_;
};
