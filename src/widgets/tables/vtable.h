// Kind "vtable": a table of its children stacked, top to bottom in child order, sharing its
// length among them (skin/table_layout.h); the other axis is laid out as by Node.
#pragma once
#include "skin/node.h"

class VTable : public Node {
 public:
  explicit VTable(Node* parent) : Node(parent) {}
  void layout_y() override;
  void measure_y(int32_t& preferred, int32_t& minimum) override;

 protected:
  const std::type_info& quiet_class() const override { return typeid(VTable); }
};
