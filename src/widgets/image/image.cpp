/*
 * Draws a picture over the element's whole size through a blitter chosen by set_alpha: a plain
 * copy for -1, an alpha-level blend otherwise. With grow on, the picture's size raises both the
 * preferred and minimum measures. Picture and grow changes mark the element for remeasuring, and
 * picture and alpha changes mark it for redrawing.
 */
#include "widgets/image/image.h"

#include <algorithm>

#include "gfx/alpha_level_blitter.h"
#include "gfx/blitters.h"
#include "skin/properties.h"

Image::Image(Node* parent) : Node(parent), blitter_(std::make_unique<CopyBlitter>()) {}

Image::~Image() = default;

void Image::load(const Properties& skin, NodeRecord record) {
  Node::load(skin, record);
  picture_ = skin.get_picture(record, u"src", Picture());
  // The default 0xFFFFFFFF becomes -1 as int32_t, so without "alpha" the picture is copied.
  set_alpha(static_cast<int32_t>(skin.get_integer(record, u"alpha", 0xFFFFFFFF)));
  grow_ = skin.get_integer(record, u"grow", 0) != 0;
}

void Image::draw(RenderSurface& surface, Point offset) { picture_.draw(surface, offset, size(), *blitter_); }

void Image::measure_x(int32_t& preferred, int32_t& minimum) {
  Node::measure_x(preferred, minimum);
  if (!grow_) return;
  preferred = std::max(preferred, picture_.size().x);
  minimum = std::max(minimum, picture_.size().x);
}

void Image::measure_y(int32_t& preferred, int32_t& minimum) {
  Node::measure_y(preferred, minimum);
  if (!grow_) return;
  preferred = std::max(preferred, picture_.size().y);
  minimum = std::max(minimum, picture_.size().y);
}

void Image::set_picture(const Picture& picture) {
  // The picture shown already: nothing to draw again.
  if (picture == picture_) return;
  picture_ = picture;
  // Only a growing image's measure depends on the picture's size.
  if (grow_) mark_stale_up();
  mark_dirty_up();
}

void Image::set_alpha(int32_t alpha) {
  if (alpha == -1) {
    blitter_ = std::make_unique<CopyBlitter>();
  } else {
    blitter_ = std::make_unique<AlphaLevelBlitter>(alpha);
  }
  mark_dirty_up();
}

void Image::set_grow(bool grow) {
  grow_ = grow;
  mark_stale_up();
}
