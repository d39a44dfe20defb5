// Picks one of five shared blitters by alpha / 64 (clamped to 0..4): keyed,
// translucent 25 %, 50 %, 75 %, opaque only; every operation is forwarded.
#pragma once
#include "gfx/blitter.h"

// A thin proxy that sends every drawing call straight to the shared blitter chosen when it is
// built; it keeps no pixel state of its own.
class AlphaLevelBlitter final : public Blitter {
 public:
  // alpha / 64 truncates toward zero: 0..63 gives keyed, 64..127 the 25 % blitter, 192..255 the 75
  // % one, 256 or more opaque only, and negative alphas clamp to keyed.
  explicit AlphaLevelBlitter(int32_t alpha);

  void copy(uint16_t* dst, uint16_t* dst_end, const uint16_t* src, int32_t row) override {
    target_->copy(dst, dst_end, src, row);
  }
  void stretch(uint16_t* dst, uint16_t* dst_end, const uint16_t* src_row, uint32_t x, uint32_t step,
               int32_t row) override {
    target_->stretch(dst, dst_end, src_row, x, step, row);
  }
  void copy_shifted(uint16_t* dst, const uint16_t* src_row, int32_t x0, int32_t count, uint32_t shift) override {
    target_->copy_shifted(dst, src_row, x0, count, shift);
  }
  void tile_shifted(uint16_t* dst, const uint16_t* src_row, int32_t x0, int32_t count, uint32_t shift,
                    int32_t wrap_from, int32_t wrap_to) override {
    target_->tile_shifted(dst, src_row, x0, count, shift, wrap_from, wrap_to);
  }
  void copy_runs(uint16_t* dst, const uint16_t* src_row, const PixelRuns& runs, int32_t row, int32_t x0,
                 int32_t count) override {
    target_->copy_runs(dst, src_row, runs, row, x0, count);
  }
  void copy_runs_rows(uint16_t* dst, ptrdiff_t pitch, const PixelBuffer& source, const PixelRuns& runs,
                      std::span<const int32_t> rows, int32_t x0, int32_t count) override {
    target_->copy_runs_rows(dst, pitch, source, runs, rows, x0, count);
  }
  // The clone points at the same shared instance; the instance itself is not copied.
  std::unique_ptr<Blitter> clone() const override;

  int level() const { return level_; }
  // The shared instance that this proxy forwards to.
  Blitter& target() const { return *target_; }

 private:
  // Lets clone copy the level and target without working them out again from an alpha.
  AlphaLevelBlitter(int level, Blitter* target) : level_(level), target_(target) {}

  int level_;
  // Not owned: it points at function-local statics that last for the whole program.
  Blitter* target_;
};
