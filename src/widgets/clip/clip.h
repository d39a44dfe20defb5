// Kind "clip": draws its children clipped to its own rectangle.
#pragma once
#include "skin/node.h"

class Clip : public Node {
 public:
  explicit Clip(Node* parent) : Node(parent) {}
  void draw(RenderSurface& surface, Point offset) override;

 protected:
  const std::type_info& quiet_class() const override { return typeid(Clip); }
};
