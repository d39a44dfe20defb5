// The process-wide registry of element kinds: maps the "type" word of a skin
// record ("node", "button", ...) to the factory that builds that element.
// Used on the user-interface thread only; nothing is locked.
#pragma once
#include <cstddef>
#include <string>

#include "skin/skin_errors.h"

class Node;

namespace skin {

// Builds a new element of its class as the last child of `parent` (the
// element's constructor appends it), which owns it from then on.
using NodeFactory = Node* (*)(Node* parent);

// Throws NodeAlreadyRegistered (leaving the first factory in force) when the
// kind is already registered. Kinds compare exactly, code unit by code unit.
void register_node(const std::u16string& kind, NodeFactory factory);
// Number of entries removed: 0 or 1. Never throws.
size_t unregister_node(const std::u16string& kind);
// Throws NodeNotRegistered when no factory has this kind.
Node* create_node(const std::u16string& kind, Node* parent);

}  // namespace skin
