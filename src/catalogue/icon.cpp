/*
 * Keeps the size at once, and the picture or the pixels in one shared block; the pixels become the
 * picture on the first request, for every copy.
 */
#include "catalogue/icon.h"

Icon::Icon(Picture picture) {
  if (picture.empty()) return;
  shared_ = std::make_shared<Shared>();
  shared_->size = picture.size();
  shared_->picture = std::move(picture);
}

Icon::Icon(std::unique_ptr<PixelBuffer> pixels) {
  // A zero size counts as empty, like null pixels.
  if (!pixels || pixels->size() == Point()) return;
  shared_ = std::make_shared<Shared>();
  shared_->size = pixels->size();
  shared_->pixels = std::move(pixels);
}

const Picture& Icon::picture() const {
  static const Picture none;
  if (!shared_) return none;
  if (!shared_->picture) shared_->picture = Picture::from_buffer(std::move(shared_->pixels));
  return *shared_->picture;
}
