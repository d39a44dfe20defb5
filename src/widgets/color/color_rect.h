// Kind "color": a rectangle filled with one opaque colour; its children are
// not drawn.
#pragma once
#include "gfx/color.h"
#include "skin/node.h"

class ColorRect : public Node {
 public:
  explicit ColorRect(Node* parent) : Node(parent) {}
  void load(const Properties& skin, NodeRecord record) override;
  void draw(RenderSurface& surface, Point offset) override;

  Color color() const { return color_; }
  void set_color(Color color);

 protected:
  const std::type_info& quiet_class() const override { return typeid(ColorRect); }

 private:
  Color color_{255, 0, 255};
};
