// A program's or applet's icon: a shared 16-bit picture, or none (the item
// then shows its row's default picture). Copies share one picture.
#pragma once
#include <memory>
#include <optional>

#include "gfx/picture.h"
#include "gfx/pixel_buffer.h"

class Icon {
 public:
  Icon() = default;
  explicit Icon(Picture picture);
  // Keeps the pixels; the picture, whose making analyses every row for the
  // blitters, is made when it is first asked for, so that icons that are
  // never drawn cost nothing more. Null pixels give the empty icon.
  explicit Icon(std::unique_ptr<PixelBuffer> pixels);

  bool empty() const { return !shared_; }
  Point size() const { return shared_ ? shared_->size : Point(); }
  // The empty picture for the empty icon. User-interface thread only.
  const Picture& picture() const;

 private:
  struct Shared {
    Point size;
    std::unique_ptr<PixelBuffer> pixels;  // until the picture is made
    std::optional<Picture> picture;
  };
  std::shared_ptr<Shared> shared_;
};
