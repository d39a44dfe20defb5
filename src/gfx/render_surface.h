// A 16-bit RGB565 pixel buffer, owned or borrowed, with a clip rectangle;
// everything on screen is drawn through one of these. Empty surfaces (no
// buffer) draw nothing.
#pragma once
#include <cstdint>
#include <memory>

#include "gfx/color.h"
#include "gfx/pixel_buffer.h"
#include "gfx/point.h"

class Blitter;
class SpanFill;

class RenderSurface {
 public:
  RenderSurface() = default;
  explicit RenderSurface(Point size);
  // Borrows `buffer`, which must outlive this surface.
  explicit RenderSurface(PixelBuffer& buffer);
  ~RenderSurface();
  // Surfaces move (transitions take snapshots over), never while a ClipScope
  // is active on either side.
  RenderSurface(RenderSurface&& other) noexcept;
  RenderSurface& operator=(RenderSurface&& other) noexcept;
  RenderSurface(const RenderSurface&) = delete;
  RenderSurface& operator=(const RenderSurface&) = delete;

  // Gives the surface its own buffer of `size` (negative parts count as 0).
  // False, and nothing changes, when it already owns a buffer of that size or
  // owns none and the size is (0,0). Ends the process under a ClipScope.
  bool recreate(Point size);
  Point size() const;

  // Applies `fill` to the rectangle pos .. pos + size, clipped.
  void fill(Point pos, Point size, SpanFill& fill);
  void fill(Point pos, Point size, Color color);
  // Copies this whole surface onto `target` (plain or scaled to `size`) with
  // its top-left at pos, within the target's clip.
  void draw_to(RenderSurface& target, Point pos, Blitter& blitter) const;
  void draw_to_stretched(RenderSurface& target, Point pos, Point size, Blitter& blitter) const;

  Point clip_min() const { return clip_min_; }
  Point clip_max() const { return clip_max_; }
  uint32_t clip_depth() const { return clip_depth_; }
  PixelBuffer* buffer() const { return buffer_; }
  bool owns_buffer() const { return owned_ != nullptr; }

  // Total pixels of all buffers owned by render surfaces in this process.
  static int64_t pixel_count();

 private:
  friend class ClipScope;
  // Clamps the wanted rectangle to the buffer; an empty result has max = min.
  void set_clip(Point wanted_min, Point wanted_max);
  void release_owned();

  Point clip_min_;
  Point clip_max_;
  uint32_t clip_depth_ = 0;
  PixelBuffer* buffer_ = nullptr;
  std::unique_ptr<PixelBuffer> owned_;
};
