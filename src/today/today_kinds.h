// The element kinds a Today form builds its skin with: "node", "text",
// "color", "image", "edit", "htable", "vtable" and "button". The launcher's
// own list is not used, so that the library holds none of its other kinds.
#pragma once
#include <span>

#include "widgets/builtin_kinds.h"

std::span<const NodeKind> today_node_kinds();

// Registers today_node_kinds() for the life of the object; throws
// skin::NodeAlreadyRegistered (and registers none) when one is there already.
class ScopedTodayKinds {
 public:
  ScopedTodayKinds();
  ~ScopedTodayKinds();
  ScopedTodayKinds(const ScopedTodayKinds&) = delete;
  ScopedTodayKinds& operator=(const ScopedTodayKinds&) = delete;
};
