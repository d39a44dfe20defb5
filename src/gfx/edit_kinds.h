// The element kinds of the edit fields, registered beside the built-in kinds
// of the skin engine: "edit" and "label_edit".
#pragma once
#include <span>

#include "skin/builtin_kinds.h"

std::span<const NodeKind> edit_node_kinds();
