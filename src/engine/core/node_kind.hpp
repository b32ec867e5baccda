#pragma once
// Node kinds the renderers ask about for every node of every frame. Each such class carries a
// NodeKind member, which marks every object of it (and of classes derived from it) with the
// class's bit; node_cast tests the bit, where a failing dynamic_cast compares type names (a tenth
// of the game thread's frame went to those).

#include <cstdint>

#include "engine/core/node.hpp"

namespace engine {

// The next free bit; at most 64 kinds.
std::uint64_t next_node_kind_bit();

template <class T>
std::uint64_t node_kind_bit() {
  static const std::uint64_t bit = next_node_kind_bit();
  return bit;
}

template <class T>
class NodeKind {
 public:
  explicit NodeKind(Node* node) { node->node_kinds_ |= node_kind_bit<T>(); }
};

// The node as a T, or nullptr: as dynamic_cast, for classes that carry a NodeKind<T>.
template <class T>
T* node_cast(Node* node) {
  return node != nullptr && (node->node_kinds() & node_kind_bit<T>()) != 0 ? static_cast<T*>(node)
                                                                          : nullptr;
}
template <class T>
const T* node_cast(const Node* node) {
  return node_cast<T>(const_cast<Node*>(node));
}

}  // namespace engine
