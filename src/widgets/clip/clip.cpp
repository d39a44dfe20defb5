/*
 * Draws the children inside a clip scope set to its own rectangle.
 */
#include "widgets/clip/clip.h"

#include "gfx/clip_scope.h"

void Clip::draw(RenderSurface& surface, Point offset) {
  ClipScope scope(surface, offset, size());
  Node::draw(surface, offset);
}
