// Kind "image": a picture part stretched (nine-slice) over the element; its
// children are not drawn. With "grow" the picture's natural size counts in
// the element's measure.
#pragma once
#include <memory>

#include "gfx/blitter.h"
#include "gfx/picture.h"
#include "skin/node.h"

class Image : public Node {
 public:
  explicit Image(Node* parent);
  ~Image() override;
  void load(const Properties& skin, NodeRecord record) override;
  void draw(RenderSurface& surface, Point offset) override;
  void measure_x(int32_t& preferred, int32_t& minimum) override;
  void measure_y(int32_t& preferred, int32_t& minimum) override;

  const Picture& picture() const { return picture_; }
  // Shows another picture (program icons); remeasures when growing.
  void set_picture(const Picture& picture);
  // -1 copies the picture as it is; otherwise AlphaLevelBlitter(alpha).
  void set_alpha(int32_t alpha);
  bool grow() const { return grow_; }
  void set_grow(bool grow);

 protected:
  const std::type_info& quiet_class() const override { return typeid(Image); }

 private:
  InstanceCount count_{CountedClass::image};
  Picture picture_;
  std::unique_ptr<Blitter> blitter_;
  bool grow_ = false;
};
