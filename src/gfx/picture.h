// A light handle on a region of a shared bitmap with its nine-slice geometry:
// a fixed head [a, b), a tiled middle [b, c) and a fixed tail [c, d) on each
// axis, in drawing scale; shift 1 draws every bitmap pixel as 2 × 2.
// Handles copy freely; the bitmap lives while any handle refers to it.
#pragma once
#include <cstdint>
#include <memory>

#include "gfx/picture_rep.h"
#include "gfx/point.h"

class Blitter;
class RenderSurface;

class Picture {
 public:
  // The empty picture: all points (0,0), a shared representation of size (0,0).
  Picture();
  // The whole bitmap of `rep`: a = b = (0,0), c = d = its size.
  explicit Picture(std::shared_ptr<const PictureRep> rep);
  // Wraps a buffer the caller gives up (icons), with an empty name.
  static Picture from_buffer(std::unique_ptr<PixelBuffer> buffer);

  // The size for layout: d - a.
  Point size() const { return d - a; }
  bool empty() const { return rep_->size() == Point(); }
  // True when 0 ≤ a ≤ b ≤ c ≤ d and every pixel of the region, after the
  // shift, lies inside the bitmap; other pictures draw nothing.
  bool geometry_valid() const;

  // Draws the picture to cover pos .. pos + size of the surface, nine-slice,
  // clipped to the surface's clip.
  void draw(RenderSurface& surface, Point pos, Point size, Blitter& blitter) const;

  const std::shared_ptr<const PictureRep>& rep() const { return rep_; }

  // The same region of the same bitmap, drawn the same way.
  friend bool operator==(const Picture&, const Picture&) = default;

  Point a;
  Point b;
  Point c;
  Point d;
  uint32_t shift = 0;  // 0 or 1
  uint8_t flag = 0;    // copied from the skin's picture record; not used for drawing

 private:
  std::shared_ptr<const PictureRep> rep_;
};
