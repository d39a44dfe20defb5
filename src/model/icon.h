// A program's or applet's icon: a shared 16-bit picture, or none (the item
// then shows its row's default picture).
#pragma once
#include <utility>

#include "gfx/picture.h"

class Icon {
 public:
  Icon() = default;
  explicit Icon(Picture picture) : picture_(std::move(picture)) {}

  bool empty() const { return picture_.empty(); }
  const Picture& picture() const { return picture_; }
  Point size() const { return picture_.size(); }

 private:
  Picture picture_;
};
