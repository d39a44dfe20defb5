/*
 * Handles share one empty representation when none is given, and drawing hands the handle to its
 * representation, which does the nine-slice work.
 */
#include "gfx/picture.h"

#include "gfx/render_surface.h"

namespace {

const std::shared_ptr<const PictureRep>& empty_rep() {
  static const auto rep = std::make_shared<const PictureRep>(std::u16string(), nullptr);
  return rep;
}

}  // namespace

Picture::Picture() : rep_(empty_rep()) {}

// A null rep falls back to the shared empty one, so rep_ is never null.
Picture::Picture(std::shared_ptr<const PictureRep> rep) : rep_(rep ? std::move(rep) : empty_rep()) {
  c = d = rep_->size();
}

Picture Picture::from_buffer(std::unique_ptr<PixelBuffer> buffer) {
  return Picture(std::make_shared<const PictureRep>(std::u16string(), std::move(buffer)));
}

bool Picture::geometry_valid() const {
  if (shift > 15) return false;
  const Point extent = rep_->size();
  auto axis_ok = [this](int32_t a, int32_t b, int32_t c, int32_t d, int32_t extent) {
    if (!(0 <= a && a <= b && b <= c && c <= d)) return false;
    // An empty region always passes. Otherwise its last pixel at bitmap scale must lie inside: d =
    // 10 with shift 1 gives 9 >> 1 = 4, so the extent must exceed 4.
    return d == a || ((d - 1) >> shift) < extent;
  };
  return axis_ok(a.x, b.x, c.x, d.x, extent.x) && axis_ok(a.y, b.y, c.y, d.y, extent.y);
}

void Picture::draw(RenderSurface& surface, Point pos, Point size, Blitter& blitter) const {
  rep_->draw(surface, pos, size, *this, blitter);
}
