// Narrows a surface's clip to its intersection with a rectangle for the
// lifetime of this stack object; scopes nest strictly.
#pragma once
#include "gfx/point.h"

class RenderSurface;

class ClipScope {
 public:
  ClipScope(RenderSurface& surface, Point pos, Point size);
  ~ClipScope();
  ClipScope(const ClipScope&) = delete;
  ClipScope& operator=(const ClipScope&) = delete;

 private:
  RenderSurface& surface_;
  Point saved_min_;
  Point saved_max_;
};
