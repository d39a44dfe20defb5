/*
 * Surfaces either own a PixelBuffer made here or borrow one, and fill or blit only inside their
 * clip rectangle. Owned areas are summed in one process-wide counter. release_owned keeps the
 * counter in step on destruction, move-assignment and recreate. A moved-from surface has no buffer
 * and an empty clip.
 */
#include "gfx/render_surface.h"

#include <algorithm>
#include <atomic>

#include "gfx/blit.h"
#include "gfx/pixel_buffer.h"
#include "gfx/solid_fill.h"
#include "base/log.h"

namespace {

// Sum of width × height over all buffers currently owned by surfaces.
std::atomic<int64_t> owned_pixels{0};

int64_t area(const PixelBuffer& buffer) { return int64_t{buffer.width()} * buffer.height(); }

}  // namespace

RenderSurface::RenderSurface(Point size) { recreate(size); }

// A borrowed buffer is never freed here, and the clip starts as the whole buffer.
RenderSurface::RenderSurface(PixelBuffer& buffer) : clip_max_(buffer.size()), buffer_(&buffer) {}

RenderSurface::~RenderSurface() { release_owned(); }

RenderSurface::RenderSurface(RenderSurface&& other) noexcept
    : clip_min_(other.clip_min_),
      clip_max_(other.clip_max_),
      buffer_(other.buffer_),
      owned_(std::move(other.owned_)) {
  other.clip_min_ = other.clip_max_ = Point();
  other.buffer_ = nullptr;
}

RenderSurface& RenderSurface::operator=(RenderSurface&& other) noexcept {
  if (this != &other) {
    // This surface's own area leaves the counter before it takes over the other's buffer, whose
    // area is already counted.
    release_owned();
    clip_min_ = other.clip_min_;
    clip_max_ = other.clip_max_;
    buffer_ = other.buffer_;
    owned_ = std::move(other.owned_);
    other.clip_min_ = other.clip_max_ = Point();
    other.buffer_ = nullptr;
  }
  return *this;
}

void RenderSurface::release_owned() {
  if (owned_) owned_pixels -= area(*owned_);
  owned_.reset();
}

bool RenderSurface::recreate(Point size) {
  size = component_max(size, Point());
  // An empty size with no owned buffer, or an unchanged owned size, leaves everything as it is and
  // returns false.
  if (!owned_ && size == Point()) return false;
  if (owned_ && owned_->size() == size) return false;
  if (clip_depth_ != 0) fatal_error(u"RenderSurface::recreate", u"Clip is in effect, cannot resize");
  release_owned();
  // The old buffer and clip are dropped first, so a failed create leaves an empty surface and
  // returns false.
  buffer_ = nullptr;
  clip_max_ = Point();
  owned_ = PixelBuffer::create(size);
  if (!owned_) return false;
  buffer_ = owned_.get();
  clip_max_ = size;
  owned_pixels += area(*owned_);
  return true;
}

Point RenderSurface::size() const { return buffer_ ? buffer_->size() : Point(); }

int64_t RenderSurface::pixel_count() { return owned_pixels.load(std::memory_order_relaxed); }

void RenderSurface::set_clip(Point wanted_min, Point wanted_max) {
  if (!buffer_) return;
  const Point lo = component_max(Point(), wanted_min);
  const Point hi = component_min(buffer_->size(), wanted_max);
  clip_min_ = lo;
  // An empty intersection collapses the clip to the point lo, so later fills and blits draw
  // nothing.
  clip_max_ = (hi.x > lo.x && hi.y > lo.y) ? hi : lo;
}

void RenderSurface::fill(Point pos, Point size, SpanFill& span) {
  if (!buffer_ || size.x < 1 || size.y < 1) return;
  const int64_t right = std::min(clip_max_.x, buffer_->width());
  const int64_t bottom = std::min(clip_max_.y, buffer_->height());
  const int64_t left = std::max(clip_min_.x, 0);
  const int64_t top = std::max(clip_min_.y, 0);
  // 64-bit values keep pos + size from overflowing while the rectangle is clipped.
  int64_t x = pos.x, y = pos.y, width = size.x, height = size.y;
  if (x < left) {
    width -= left - x;
    x = left;
  }
  if (y < top) {
    height -= top - y;
    y = top;
  }
  width = std::min(right - x, width);
  height = std::min(bottom - y, height);
  if (width < 1 || height < 1) return;
  // Twice the width equals the pitch only when the buffer has no padding and the clipped width is
  // the whole buffer width, so x is 0.
  if (width * 2 == buffer_->pitch() && span.pixelwise()) {
    // Whole rows without padding: one span.
    uint16_t* first = buffer_->row(static_cast<int32_t>(y));
    return span.fill(first, first + width * height);
  }
  for (int64_t r = 0; r < height; ++r) {
    uint16_t* first = buffer_->row(static_cast<int32_t>(y + r)) + x;
    span.fill(first, first + width);
  }
}

void RenderSurface::fill(Point pos, Point size, Color color) {
  SolidFill solid(color);
  fill(pos, size, solid);
}

void RenderSurface::draw_to(RenderSurface& target, Point pos, Blitter& blitter) const {
  if (!buffer_ || !target.buffer_) return;
  // Copies the whole source from its origin to pos, limited to the target's clip.
  blit(*target.buffer_, pos.x, pos.y, buffer_->width(), buffer_->height(), *buffer_, 0, 0, target.clip_min_,
       target.clip_max_, blitter);
}

void RenderSurface::draw_to_stretched(RenderSurface& target, Point pos, Point size, Blitter& blitter) const {
  if (!buffer_ || !target.buffer_) return;
  // Scales the whole source to size at pos, limited to the target's clip.
  blit_stretched(*target.buffer_, pos.x, pos.y, size.x, size.y, *buffer_, 0, 0, buffer_->width(),
                 buffer_->height(), target.clip_min_, target.clip_max_, blitter);
}
