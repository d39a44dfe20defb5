// The element kinds the program registers in the node registry, in the
// order they are registered. A new kind is one more row in builtin_kinds.cpp
// (`{u"kind", make_node<Class>}`), at its place in that order.
#pragma once
#include <span>

#include "skin/node_registry.h"

struct NodeKind {
  const char16_t* name;
  skin::NodeFactory factory;
};

// The factory of every element class: builds it as the last child of parent.
template <class T>
Node* make_node(Node* parent) {
  return new T(parent);
}

// The launcher's built-in kinds.
std::span<const NodeKind> builtin_node_kinds();

// Registers the kinds in order; throws skin::NodeAlreadyRegistered (the
// kinds registered before it stay) when one is already there.
void register_node_kinds(std::span<const NodeKind> kinds);
// Unregisters them in reverse order.
void unregister_node_kinds(std::span<const NodeKind> kinds);

// Registers builtin_node_kinds() for the life of the object (tools, tests).
class ScopedNodeKinds {
 public:
  explicit ScopedNodeKinds(std::span<const NodeKind> kinds = builtin_node_kinds());
  ~ScopedNodeKinds();
  ScopedNodeKinds(const ScopedNodeKinds&) = delete;
  ScopedNodeKinds& operator=(const ScopedNodeKinds&) = delete;

 private:
  std::span<const NodeKind> kinds_;
};
