// The common body of the pixel-rule blitters: every operation gathers source
// pixels as it needs them and hands spans to one kernel of blit_kernels.h.
#pragma once
#include "gfx/blit_kernels.h"
#include "gfx/blitter.h"

// What a blitter does with a span of source pixels, and with runs of one
// known kind (null: the target stays as it is).
struct BlitRule {
  SpanKernel span;
  SpanKernel on_key;
  SpanKernel on_opaque;
  SpanKernel on_translucent;
  bool uses_runs;  // false: the kind of a pixel does not matter
};

class RuleBlitter : public Blitter {
 public:
  void copy(uint16_t* dst, uint16_t* dst_end, const uint16_t* src, int32_t row) override;
  void stretch(uint16_t* dst, uint16_t* dst_end, const uint16_t* src_row, uint32_t x, uint32_t step,
               int32_t row) override;
  void copy_shifted(uint16_t* dst, const uint16_t* src_row, int32_t x0, int32_t count, uint32_t shift) override;
  void tile_shifted(uint16_t* dst, const uint16_t* src_row, int32_t x0, int32_t count, uint32_t shift,
                    int32_t wrap_from, int32_t wrap_to) override;
  void copy_runs(uint16_t* dst, const uint16_t* src_row, RowRuns runs, int32_t x0, int32_t count) override;

 protected:
  explicit RuleBlitter(const BlitRule& rule) : rule_(rule) {}

 private:
  void shifted(uint16_t* dst, const uint16_t* src_row, uint32_t first, size_t count, uint32_t shift);
  bool plain_copy() const { return rule_.span == &blit_copy_565; }

  const BlitRule& rule_;
};
