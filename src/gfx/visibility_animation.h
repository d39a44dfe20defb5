// An animated change of visibility: two snapshots (what was there before, and
// what is being shown) composed for a progress from 0 (hidden) to 1 (shown).
// Showing runs the progress up, hiding runs it down.
#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

#include "gfx/blitter.h"
#include "gfx/point.h"
#include "gfx/render_surface.h"

class VisibilityAnimation {
 public:
  virtual ~VisibilityAnimation();
  // Same kind and settings (speed, blitter), no snapshots, idle.
  virtual std::unique_ptr<VisibilityAnimation> clone() const = 0;
  // Takes the snapshots over (an empty surface stands for an absent one) and
  // starts: direction +1 shows from progress 0, anything else hides from 1.
  virtual void start(RenderSurface from, int32_t direction, RenderSurface to);
  // Draws the composition for the current progress at pos.
  virtual void draw(RenderSurface& surface, Point pos) = 0;

  // progress += direction × speed × dt × 5; at the end the animation goes
  // idle and releases its snapshots.
  void advance(double dt);
  bool running() const { return direction_ != 0; }
  // Shown again while hiding, or hidden while showing: run back from here.
  void reverse() { direction_ = -direction_; }

  int32_t direction() const { return direction_; }
  double progress() const { return progress_; }
  // Places the animation at a progress directly (scripted replays, tests).
  void set_progress(double progress) { progress_ = progress; }
  double speed() const { return speed_; }
  const RenderSurface& from() const { return from_; }
  const RenderSurface& to() const { return to_; }
  Blitter& blitter() const { return *blitter_; }
  // Draws the new content with this blitter (an element's cache blitter).
  void set_blitter(std::unique_ptr<Blitter> blitter);

 protected:
  explicit VisibilityAnimation(double speed);
  VisibilityAnimation(const VisibilityAnimation& settings);  // settings only, for clone()
  VisibilityAnimation& operator=(const VisibilityAnimation&) = delete;

  int32_t direction_ = 0;
  double progress_ = 0;
  double speed_;
  RenderSurface from_;
  RenderSurface to_;
  std::unique_ptr<Blitter> blitter_;
};

// The animation named by a skin's "visibility_animation" value: "scale",
// "pop", "right", "bottom", "left", "top" or "flip"; null for anything else.
std::unique_ptr<VisibilityAnimation> make_animation(std::u16string_view name);
