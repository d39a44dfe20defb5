#include "gfx/picture_rep.h"

#include <algorithm>
#include <optional>

#include "gfx/blitter.h"
#include "gfx/nine_slice.h"
#include "gfx/picture.h"
#include "gfx/render_surface.h"

namespace {

// Middle bands at least this long are drawn period by period with the
// picture's runs; shorter ones go through the blitter's tiling.
constexpr int32_t kRunTilePeriod = 64;

// The source band that the middle of an axis repeats: [b, c), or, when the
// middle is empty, the one pixel beside the seam (the last of the head or the
// first of the tail) so that nothing outside the region is read.
struct Band {
  int32_t from;
  int32_t to;
};

std::optional<Band> middle_band(int32_t a, int32_t b, int32_t c, int32_t d) {
  if (c > b) return Band{b, c};
  if (b > a) return Band{b - 1, b};
  if (c < d) return Band{c, c + 1};
  return std::nullopt;
}

// Draws one destination row: head, tiled middle and tail of the x plan.
class RowPainter {
 public:
  RowPainter(Blitter& blitter, const AxisPlan& plan, std::optional<Band> band, uint32_t shift)
      : blitter_(blitter), plan_(plan), band_(band), shift_(shift) {}

  void paint(uint16_t* dst, const uint16_t* src, RowRuns runs) const {
    if (plan_.head_len > 0) piece(dst, src, runs, plan_.head_src, plan_.head_len);
    dst += plan_.head_len;
    if (plan_.mid_len > 0 && band_) tile(dst, src, runs);
    dst += plan_.mid_len;
    if (plan_.tail_len > 0) piece(dst, src, runs, plan_.tail_src, plan_.tail_len);
  }

 private:
  void piece(uint16_t* dst, const uint16_t* src, RowRuns runs, int32_t x0, int32_t count) const {
    if (shift_ == 0)
      blitter_.copy_runs(dst, src, runs, x0, count);
    else
      blitter_.copy_shifted(dst, src, x0, count, shift_);
  }

  void tile(uint16_t* dst, const uint16_t* src, RowRuns runs) const {
    const int32_t period = band_->to - band_->from;
    int32_t index = band_->from + plan_.phase;
    if (shift_ != 0 || period < kRunTilePeriod)
      return blitter_.tile_shifted(dst, src, index, plan_.mid_len, shift_, band_->from, band_->to);
    for (int32_t left = plan_.mid_len; left > 0;) {
      const int32_t k = std::min(left, band_->to - index);
      blitter_.copy_runs(dst, src, runs, index, k);
      dst += k;
      left -= k;
      index = band_->from;
    }
  }

  Blitter& blitter_;
  const AxisPlan& plan_;
  std::optional<Band> band_;
  uint32_t shift_;
};

}  // namespace

PictureRep::PictureRep(std::u16string name, std::unique_ptr<PixelBuffer> surface)
    : name_(std::move(name)), surface_(std::move(surface)) {
  if (surface_) runs_ = PixelRuns(*surface_);
}

PictureRep::~PictureRep() = default;

Point PictureRep::size() const { return surface_ ? surface_->size() : Point(); }

void PictureRep::draw(RenderSurface& surface, Point pos, Point size, const Picture& picture,
                      Blitter& blitter) const {
  PixelBuffer* target = surface.buffer();
  if (!target || !surface_ || !picture.geometry_valid()) return;
  const Point lo = component_max(surface.clip_min(), pos);
  const int64_t hi_x = std::min<int64_t>(surface.clip_max().x, int64_t{pos.x} + size.x);
  const int64_t hi_y = std::min<int64_t>(surface.clip_max().y, int64_t{pos.y} + size.y);
  if (hi_x <= lo.x || hi_y <= lo.y) return;
  const Point a = picture.a, b = picture.b, c = picture.c, d = picture.d;
  const uint32_t shift = picture.shift;
  const AxisPlan px = plan_axis(pos.x, size.x, a.x, b.x, c.x, d.x, lo.x, static_cast<int32_t>(hi_x));
  const AxisPlan py = plan_axis(pos.y, size.y, a.y, b.y, c.y, d.y, lo.y, static_cast<int32_t>(hi_y));
  if (px.len <= 0 || py.len <= 0) return;
  const RowPainter painter(blitter, px, middle_band(a.x, b.x, c.x, d.x), shift);

  int32_t dy = py.dst;
  auto row = [&](int32_t index) {
    const int32_t bitmap_row = index >> shift;
    painter.paint(target->row(dy) + px.dst, surface_->row(bitmap_row), runs_.row(bitmap_row));
  };
  for (int32_t i = 0; i < py.head_len; ++i, ++dy) row(py.head_src + i);
  if (const auto band = middle_band(a.y, b.y, c.y, d.y)) {
    int32_t index = band->from + py.phase;
    for (int32_t i = 0; i < py.mid_len; ++i, ++dy) {
      row(index);
      if (++index == band->to) index = band->from;
    }
  } else {
    dy += py.mid_len;
  }
  for (int32_t i = 0; i < py.tail_len; ++i, ++dy) row(py.tail_src + i);
}
