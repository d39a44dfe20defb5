// Kind "htable": a table of its children side by side, left to right in child order, sharing its
// length among them (skin/table_layout.h); the other axis is laid out as by Node.
#pragma once
#include "skin/node.h"

class HTable : public Node {
 public:
  explicit HTable(Node* parent) : Node(parent) {}
  void layout_x() override;
  void measure_x(int32_t& preferred, int32_t& minimum) override;

 protected:
  const std::type_info& quiet_class() const override { return typeid(HTable); }
};
