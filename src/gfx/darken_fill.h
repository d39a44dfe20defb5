// Darkens spans in 17 steps: an alpha of 256 leaves pixels as they are, 0 makes
// them black (level = (alpha + 8) / 16, clamped to 0..16).
#pragma once
#include "gfx/span_fill.h"

class DarkenFill final : public SpanFill {
 public:
  explicit DarkenFill(int32_t alpha);
  void fill(uint16_t* first, uint16_t* end) override;
  bool pixelwise() const override { return true; }
  int level() const { return level_; }

 private:
  int level_;
};
