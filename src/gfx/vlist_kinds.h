// The element kind of the virtual list, registered beside the built-in kinds
// of the skin engine: "vlist".
#pragma once
#include <span>

#include "skin/builtin_kinds.h"

std::span<const NodeKind> vlist_node_kinds();
