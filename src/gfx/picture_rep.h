// The shared pixels of one bitmap, loaded once and referenced by every
// Picture handle cut from it; also keeps the runs of its rows for the blitters.
#pragma once
#include <memory>
#include <string>

#include "gfx/pixel_buffer.h"
#include "gfx/pixel_runs.h"
#include "gfx/point.h"

class Blitter;
class Picture;
class RenderSurface;

class PictureRep {
 public:
  // Takes the pixels over (null gives an empty picture of size (0,0)).
  PictureRep(std::u16string name, std::unique_ptr<PixelBuffer> surface);
  virtual ~PictureRep();
  PictureRep(const PictureRep&) = delete;
  PictureRep& operator=(const PictureRep&) = delete;

  virtual Point size() const;
  // Draws the region of `picture` nine-slice over pos .. pos + size (Picture::draw).
  virtual void draw(RenderSurface& surface, Point pos, Point size, const Picture& picture, Blitter& blitter) const;
  // The path the bitmap was loaded from, without extension; empty for buffers.
  virtual const std::u16string& name() const { return name_; }

  const PixelBuffer* surface() const { return surface_.get(); }
  const PixelRuns& runs() const { return runs_; }

 private:
  std::u16string name_;
  std::unique_ptr<PixelBuffer> surface_;
  PixelRuns runs_;
};
