// The new content slides in from one side and pushes the old content out.
#pragma once
#include "gfx/visibility_animation.h"

class SlideAnimation final : public VisibilityAnimation {
 public:
  enum class Side { right = 0, bottom = 1, left = 2, top = 3 };  // where the new content comes from

  explicit SlideAnimation(Side side) : VisibilityAnimation(1.0), side_(side) {}
  std::unique_ptr<VisibilityAnimation> clone() const override;
  void draw(RenderSurface& surface, Point pos) override;
  Side side() const { return side_; }

 private:
  SlideAnimation(const SlideAnimation& settings) = default;
  Side side_;
};
