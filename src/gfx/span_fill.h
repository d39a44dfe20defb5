// A rule that rewrites one row span of pixels in place; the rectangle fill of
// RenderSurface calls it once per clipped row.
#pragma once
#include <cstdint>

class SpanFill {
 public:
  virtual ~SpanFill() = default;
  // Rewrites the pixels [first, end) of one row.
  virtual void fill(uint16_t* first, uint16_t* end) = 0;
  // True when every pixel is rewritten on its own, whatever row it is in:
  // rows that follow each other in memory may then be filled as one span.
  virtual bool pixelwise() const { return false; }
};
