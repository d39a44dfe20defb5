/*
 * Animates a flip between two snapshots. start() turns the old and the new content's sizes into
 * two cards in a small 3D space where one unit is the new content's half height and the card sits
 * at depth 2. draw() blends the two cards by the progress, turns the blend about its horizontal
 * centre line by progress × π, and passes the face turned towards the viewer to draw_face().
 * draw_face() fills the face's screen rows in perspective through copy_scaled_row(). start() must
 * run before draw().
 */
#include "gfx/flip_animation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "gfx/blit_kernels.h"
#include "gfx/pixel_buffer.h"

namespace {

using Vec3 = FlipAnimation::Vec3;

// Steps beyond this (a row narrower than a millionth of a pixel) all read one column.
constexpr double kLargestStep = double(int64_t{1} << 40);

// Linear blend: t = 0 gives a and t = 1 gives b. It morphs the old card's shape into the new one's
// as the flip advances.
Vec3 mix(Vec3 a, Vec3 b, double t) {
  return {a.x * (1 - t) + b.x * t, a.y * (1 - t) + b.y * t, a.z * (1 - t) + b.z * t};
}

// Scales by the new half height hh so that one unit at depth 2 projects to hh pixels. Example: new
// content 200 × 100 (half 100, 50) and an equal snapshot give left (-2, 0, 2), right (2, 0, 2) and
// half 1, and draw_face() maps x -2 and 2 to columns 0 and 200.
FlipAnimation::Card card_of(Point snapshot, Point half) {
  const double hh = half.y;
  FlipAnimation::Card card;
  // A snapshot of another size stays anchored at the top left. A height of 60 against 100 gives y
  // -0.4 and half 0.6, so its top y - half = -1 still projects to row 0.
  const double y = (snapshot.y / 2 - half.y) / hh;
  card.left = {-half.x / hh, y, 2.0};
  card.right = {(snapshot.x - half.x) / hh, y, 2.0};
  card.half = (snapshot.y * 0.5) / hh;
  return card;
}

// Copies n pixels of `src` (22.10 fixed point from x by step) without
// reading past its last column `last`.
void copy_scaled_row(uint16_t* dst, const uint16_t* src, int64_t x, int64_t step, int64_t n, int32_t last) {
  // end is the fixed-point position just past the last column, and inside counts the positions x,
  // x + step, … below it. Example: last 9 (end 10240), x 0 and step 2048 give 10239 / 2048 + 1 = 5
  // pixels from columns 0, 2, 4, 6 and 8, and the rest repeat column 9. A zero step reads column x
  // for all n pixels.
  const int64_t end = (int64_t{last} + 1) << 10;
  int64_t inside = 0;
  if (x < end) inside = step > 0 ? std::min(n, (end - 1 - x) / step + 1) : n;
  gather_stretch_565(dst, src, static_cast<uint32_t>(x), static_cast<uint32_t>(step), static_cast<size_t>(inside));
  std::fill(dst + inside, dst + n, src[last]);
}

}  // namespace

// The private copy constructor copies only the VisibilityAnimation part, so the clone's geometry
// is set when start() is called on it.
std::unique_ptr<VisibilityAnimation> FlipAnimation::clone() const {
  return std::unique_ptr<VisibilityAnimation>(new FlipAnimation(*this));
}

// Sizes are read from from_ and to_ after the base start(), because the parameters have been moved
// from.
void FlipAnimation::start(RenderSurface from, int32_t direction, RenderSurface to) {
  VisibilityAnimation::start(std::move(from), direction, std::move(to));
  size_ = to_.size();
  half_ = {static_cast<int32_t>(size_.x * 0.5), static_cast<int32_t>(size_.y * 0.5)};
  // half_.y is 0 for content 0 or 1 pixel tall. card_of() divides by it, so the cards stay as they
  // were and draw() returns on the same test.
  if (half_.y == 0) return;
  cards_[0] = card_of(from_.size(), half_);
  cards_[1] = card_of(to_.size(), half_);
}

void FlipAnimation::draw(RenderSurface& surface, Point pos) {
  if (half_.y == 0) return;
  // At t = 0 the old card faces the viewer. At t = 0.5 it is edge-on and projects to a single row,
  // so draw_face() draws nothing. At t = 1 it has turned half a turn.
  const double t = progress_;
  const Vec3 left = mix(cards_[0].left, cards_[1].left, t);
  const Vec3 right = mix(cards_[0].right, cards_[1].right, t);
  const double half = cards_[0].half * (1 - t) + cards_[1].half * t;
  const double angle = t * std::numbers::pi;
  // turn runs from the centre line to edge A and rotates in the y-z plane, and edge B is its
  // mirror. With half 1, t = 0 puts A one unit down at the card's depth, and t = 0.5 puts A one
  // unit further away and B one unit nearer.
  const Vec3 turn{0, std::cos(angle) * half, std::sin(angle) * half};
  // Edge A starts at the bottom of the card, edge B at the top.
  const Vec3 a_left{left.x + turn.x, left.y + turn.y, left.z + turn.z};
  const Vec3 a_right{right.x + turn.x, right.y + turn.y, right.z + turn.z};
  const Vec3 b_left{left.x - turn.x, left.y - turn.y, left.z - turn.z};
  const Vec3 b_right{right.x - turn.x, right.y - turn.y, right.z - turn.z};
  // The projected rows of the edges; each edge is level on screen.
  const double a_y = a_left.y / a_left.z;
  const double b_y = b_left.y / b_left.z;
  // Only the left ends are projected because left and right ends share y and z. While A is below
  // B, the old content shows with B as its upper edge. After that the back shows the new content,
  // with A now on top.
  if (a_y > b_y)
    draw_face(surface, pos, from_, b_left, b_right, a_left, a_right);
  else
    draw_face(surface, pos, to_, a_left, a_right, b_left, b_right);
}

void FlipAnimation::draw_face(RenderSurface& surface, Point pos, const RenderSurface& face, Vec3 upper_left,
                              Vec3 upper_right, Vec3 lower_left, Vec3 lower_right) const {
  // Returning here guarantees that the sampling below always has at least one row and one column
  // to read.
  PixelBuffer* target = surface.buffer();
  const PixelBuffer* source = face.buffer();
  if (!target || !source || source->width() < 1 || source->height() < 1) return;
  const double half_w = size_.x / 2.0, half_h = size_.y / 2.0;
  // Inverts card_of()'s scaling for points at any depth, with the centre of the new content at x =
  // 0, y = 0. Larger y lies lower on screen.
  auto screen_x = [&](Vec3 p) { return (p.x / p.z) * half_h * 2 + half_w; };
  auto screen_y = [&](Vec3 p) { return ((p.y / p.z) * 2 + 1) * half_h; };
  const double y0 = screen_y(upper_left), y1 = screen_y(lower_left);
  // The negated comparison also rejects NaN. Nothing is drawn while the card is edge-on or turned
  // past it.
  if (!(y1 > y0) || !std::isfinite(y0) || !std::isfinite(y1)) return;
  const double ul = screen_x(upper_left), ur = screen_x(upper_right);
  const double ll = screen_x(lower_left), lr = screen_x(lower_right);
  // Perspective-correct sampling: 1/z and v/z, not v itself, vary linearly down the screen, with v
  // 0 on the upper edge and 1 on the lower.
  const double inv_z0 = 1 / upper_left.z, inv_z1 = 1 / lower_left.z;
  const int32_t face_w = source->width(), face_h = source->height();
  const Point clip_min = surface.clip_min(), clip_max = surface.clip_max();

  // Rows step by one screen row from the upper edge; those above the top are skipped.
  const double first = y0 < 0 ? y0 + std::ceil(-y0) : y0;
  for (double y = first; y < y1 && y < size_.y; y += 1.0) {
    const double f = (y - y0) / (y1 - y0);
    double xl = ul + (ll - ul) * f;
    double xr = ur + (lr - ur) * f;
    const double v_over_z = f * inv_z1;
    const double inv_z = inv_z0 + (inv_z1 - inv_z0) * f;
    // Example: upper edge at z 1, lower at z 3, f 0.5 gives v/z 1/6 and 1/z 2/3, so v is 0.25, and
    // the nearer part covers more rows.
    const double v = std::clamp(v_over_z / inv_z, 0.0, 1.0);
    // Cards taller than the new content can bring an edge to z = 0: such rows
    // have no place on screen.
    if (!std::isfinite(xl) || !std::isfinite(xr) || !std::isfinite(v)) continue;
    // c is the fraction of the face row per screen pixel. A row starting left of column 0 skips u0
    // of the face so that its visible part stays in place.
    const double c = 1 / (xr - xl);
    double u0 = 0;
    if (xl < 0) {
      u0 = -xl * c;
      xl = 0;
    }
    xr = std::min(xr, static_cast<double>(size_.x));
    if (!(xr > xl)) continue;
    const int32_t src_row = std::clamp(static_cast<int32_t>(face_h * v), 0, face_h - 1);
    // Source position and step are in 22.10 fixed point. A face 200 wide over 100 screen pixels
    // gives c 0.01 and step 2048, two source columns per pixel.
    int64_t sx = static_cast<int64_t>(face_w * std::min(u0, 1.0) * 1024);
    const int64_t step = static_cast<int64_t>(std::min(face_w * c * 1024, kLargestStep));
    // The row within the surface's clip.
    const int64_t dst_y = int64_t{pos.y} + static_cast<int32_t>(y);
    if (dst_y < clip_min.y || dst_y >= clip_max.y) continue;
    int64_t x_begin = int64_t{pos.x} + static_cast<int32_t>(xl);
    int64_t x_end = int64_t{pos.x} + static_cast<int32_t>(xr);
    // Each pixel cut off by the clip advances the source by one step, so the visible part samples
    // the same columns as if it were unclipped.
    if (x_begin < clip_min.x) {
      sx += (clip_min.x - x_begin) * step;
      x_begin = clip_min.x;
    }
    x_end = std::min<int64_t>(x_end, clip_max.x);
    if (x_end <= x_begin) continue;
    // Passing the face's last column means that positions past the row's end repeat that column.
    copy_scaled_row(target->row(static_cast<int32_t>(dst_y)) + x_begin, source->row(src_row), sx, step,
                    x_end - x_begin, face_w - 1);
  }
}
