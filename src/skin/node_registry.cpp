#include "skin/node_registry.h"

#include <map>

namespace skin {

namespace {

// A function-local static: registration may happen from other static
// initialisers, and the map must exist before the first of them.
std::map<std::u16string, NodeFactory>& factories() {
  static std::map<std::u16string, NodeFactory> map;
  return map;
}

}  // namespace

void register_node(const std::u16string& kind, NodeFactory factory) {
  if (!factories().emplace(kind, factory).second) throw NodeAlreadyRegistered(kind);
}

size_t unregister_node(const std::u16string& kind) { return factories().erase(kind); }

Node* create_node(const std::u16string& kind, Node* parent) {
  auto found = factories().find(kind);
  if (found == factories().end()) throw NodeNotRegistered(kind);
  return found->second(parent);
}

}  // namespace skin
