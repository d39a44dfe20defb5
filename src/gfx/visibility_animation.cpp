/*
 * Holds the shared state of visibility animations: start takes the two snapshots and sets the
 * direction, advance moves progress toward 0 or 1 and goes idle at the end, and the subclasses
 * that make_animation picks by name draw from that state.
 */
#include "gfx/visibility_animation.h"

#include <stdexcept>

#include "gfx/alpha_level_blitter.h"
#include "gfx/flip_animation.h"
#include "gfx/pop_animation.h"
#include "gfx/scale_animation.h"
#include "gfx/slide_animation.h"

VisibilityAnimation::VisibilityAnimation(double speed)
    : speed_(speed), blitter_(std::make_unique<AlphaLevelBlitter>(0)) {}

// Copies speed and a clone of the blitter only; direction and progress keep their idle defaults of
// 0.
VisibilityAnimation::VisibilityAnimation(const VisibilityAnimation& settings)
    : speed_(settings.speed_), blitter_(settings.blitter_->clone()) {}

VisibilityAnimation::~VisibilityAnimation() = default;

void VisibilityAnimation::start(RenderSurface from, int32_t direction, RenderSurface to) {
  from_ = std::move(from);
  to_ = std::move(to);
  direction_ = direction;
  progress_ = direction >= 1 ? 0.0 : 1.0;
}

void VisibilityAnimation::advance(double dt) {
  // Example: speed 1 and dt 0.1 move progress by 0.5, so showing from 0 ends after two steps.
  progress_ += direction_ * speed_ * dt * 5.0;
  if (direction_ > 0 && progress_ >= 1.0) {
    progress_ = 1.0;
    direction_ = 0;
  } else if (direction_ < 0 && progress_ <= 0.0) {
    progress_ = 0.0;
    direction_ = 0;
  }
  // Also reached right after a start with direction 0: progress stays at 1 and the snapshots are
  // released at once.
  if (direction_ == 0) {
    from_ = RenderSurface();
    to_ = RenderSurface();
  }
}

void VisibilityAnimation::set_blitter(std::unique_ptr<Blitter> blitter) {
  // Refusing null keeps blitter(), which dereferences without a check, valid.
  if (!blitter) throw std::invalid_argument("VisibilityAnimation::set_blitter: null blitter");
  blitter_ = std::move(blitter);
}

std::unique_ptr<VisibilityAnimation> make_animation(std::u16string_view name) {
  if (name == u"scale") return std::make_unique<ScaleAnimation>();
  if (name == u"pop") return std::make_unique<PopAnimation>();
  if (name == u"right") return std::make_unique<SlideAnimation>(SlideAnimation::Side::right);
  if (name == u"bottom") return std::make_unique<SlideAnimation>(SlideAnimation::Side::bottom);
  if (name == u"left") return std::make_unique<SlideAnimation>(SlideAnimation::Side::left);
  if (name == u"top") return std::make_unique<SlideAnimation>(SlideAnimation::Side::top);
  if (name == u"flip") return std::make_unique<FlipAnimation>();
  return nullptr;
}
