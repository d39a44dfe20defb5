// The element kinds of the text widgets, registered beside the built-in
// kinds of the skin engine: "text".
#pragma once
#include <span>

#include "skin/builtin_kinds.h"

std::span<const NodeKind> text_node_kinds();

// Registers text_node_kinds() in the node registry (throws
// zuridi::NodeAlreadyRegistered when one is there already).
void register_text_kinds();
