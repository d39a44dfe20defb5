// Fills spans with one RGB565 pixel value.
#pragma once
#include "gfx/color.h"
#include "gfx/span_fill.h"

class SolidFill final : public SpanFill {
 public:
  explicit SolidFill(uint16_t pixel) : pixel_(pixel) {}
  // Converts the colour once, at construction.
  explicit SolidFill(Color color) : pixel_(color.to_pixel()) {}
  void fill(uint16_t* first, uint16_t* end) override;
  // The value ignores position, so rows adjacent in memory may be filled as one span.
  bool pixelwise() const override { return true; }
  uint16_t pixel() const { return pixel_; }

 private:
  uint16_t pixel_;
};
