// Kind "progress": a bar whose child "#line" is sized to the value (0 to 1)
// along each axis it is not stretched on; other children are laid out as by
// Node.
#pragma once
#include "skin/node.h"

class Progress : public Node {
 public:
  explicit Progress(Node* parent) : Node(parent) {}
  void load(const Properties& skin, NodeRecord record) override;
  void layout_x() override;
  void layout_y() override;

  // Clamped to 0..1 (NaN counts as 0); a new value lays the bar out again.
  void set_value(double value);
  double value() const { return value_; }
  // Finds "#line" below the bar (load does this; programmatic trees call it).
  void bind_line();

 protected:
  const std::type_info& quiet_class() const override { return typeid(Progress); }

 private:
  void layout_progress(Axis axis);

  double value_ = 0;
  ElementRef<Node> line_;
};
