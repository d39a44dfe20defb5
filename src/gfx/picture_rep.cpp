#include "gfx/picture_rep.h"

#include <algorithm>
#include <optional>
#include <span>

#include "gfx/blitter.h"
#include "gfx/nine_slice.h"
#include "gfx/picture.h"
#include "gfx/render_surface.h"

namespace {

// Middle bands at least this long are drawn period by period with the
// picture's runs; shorter ones go through the blitter's tiling.
constexpr int32_t kRunTilePeriod = 16;

// The source band that the middle of an axis repeats: [b, c). An empty
// middle has no band of its own. Drawn no longer than head + tail, the one
// middle pixel comes from column b, the first of the tail. Drawn longer, or
// when there is no tail, the pixel beside the seam repeats (the last of the
// head, else the first of the tail), so that nothing outside the region is
// read.
struct Band {
  int32_t from;
  int32_t to;
};

std::optional<Band> middle_band(int32_t a, int32_t b, int32_t c, int32_t d, int32_t length) {
  if (c > b) return Band{b, c};
  const bool shared = int64_t{length} <= int64_t{b - a} + (d - c);
  if (shared && c < d) return Band{c, c + 1};
  if (b > a) return Band{b - 1, b};
  if (c < d) return Band{c, c + 1};
  return std::nullopt;
}

// Destination rows are drawn in batches of this many: one blitter call per
// column piece per batch instead of one per piece per row.
constexpr int32_t kRowBatch = 128;

// Draws the x plan (head, tiled middle, tail) onto a batch of destination
// rows, column piece by column piece.
class ColumnPainter {
 public:
  ColumnPainter(Blitter& blitter, const PixelBuffer& source, const PixelRuns& runs, const AxisPlan& plan,
                std::optional<Band> band, uint32_t shift)
      : blitter_(blitter), source_(source), runs_(runs), plan_(plan), band_(band), shift_(shift) {}

  // rows[i]: the bitmap row drawn on destination row i, which starts at
  // dst + i × pitch (pixels).
  void paint(uint16_t* dst, ptrdiff_t pitch, std::span<const int32_t> rows) const {
    if (plan_.head_len > 0) piece(dst, pitch, rows, plan_.head_src, plan_.head_len);
    dst += plan_.head_len;
    if (plan_.mid_len > 0 && band_) middle(dst, pitch, rows);
    dst += plan_.mid_len;
    if (plan_.tail_len > 0) piece(dst, pitch, rows, plan_.tail_src, plan_.tail_len);
  }

 private:
  void piece(uint16_t* dst, ptrdiff_t pitch, std::span<const int32_t> rows, int32_t x0, int32_t count) const {
    if (shift_ == 0) return blitter_.copy_runs_rows(dst, pitch, source_, runs_, rows, x0, count);
    for (int32_t row : rows) {
      blitter_.copy_shifted(dst, source_.row(row), x0, count, shift_);
      dst += pitch;
    }
  }

  void middle(uint16_t* dst, ptrdiff_t pitch, std::span<const int32_t> rows) const {
    const int32_t period = band_->to - band_->from;
    int32_t index = band_->from + plan_.phase;
    if (shift_ == 0 && period >= kRunTilePeriod) {
      // Period by period, each a plain piece that the runs serve.
      for (int32_t left = plan_.mid_len; left > 0;) {
        const int32_t k = std::min(left, band_->to - index);
        piece(dst, pitch, rows, index, k);
        dst += k;
        left -= k;
        index = band_->from;
      }
      return;
    }
    for (int32_t row : rows) {
      blitter_.tile_shifted(dst, source_.row(row), index, plan_.mid_len, shift_, band_->from, band_->to);
      dst += pitch;
    }
  }

  Blitter& blitter_;
  const PixelBuffer& source_;
  const PixelRuns& runs_;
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
  const ColumnPainter painter(blitter, *surface_, runs_, px, middle_band(a.x, b.x, c.x, d.x, size.x), shift);

  // The bitmap rows of the y plan, destination row by destination row, in
  // batches; each part of the plan is a range of consecutive source indices.
  int32_t rows[kRowBatch];
  int32_t batched = 0;
  int32_t dy = py.dst;
  const ptrdiff_t pitch = target->pitch() / 2;
  auto flush = [&](int32_t gap) {
    if (batched > 0) painter.paint(target->row(dy) + px.dst, pitch, std::span<const int32_t>(rows, batched));
    dy += batched + gap;
    batched = 0;
  };
  auto add_range = [&](int32_t index, int32_t count) {
    while (count > 0) {
      const int32_t k = std::min(count, kRowBatch - batched);
      for (int32_t i = 0; i < k; ++i) rows[batched + i] = (index + i) >> shift;
      batched += k;
      index += k;
      count -= k;
      if (batched == kRowBatch) flush(0);
    }
  };
  add_range(py.head_src, py.head_len);
  if (const auto band = middle_band(a.y, b.y, c.y, d.y, size.y)) {
    int32_t index = band->from + py.phase;
    for (int32_t left = py.mid_len; left > 0;) {
      const int32_t k = std::min(left, band->to - index);
      add_range(index, k);
      left -= k;
      index = band->from;
    }
  } else {
    flush(py.mid_len);
  }
  add_range(py.tail_src, py.tail_len);
  flush(0);
}
