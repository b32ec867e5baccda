#pragma once
// The nodes of one type under a root, children before their parent, found by walking the tree
// only after its structure changed (Node::structure_revision): renderers ask for their
// viewports and offscreen canvases every frame, and the walk casts every node of the tree.
// One cache per type and thread, for the root asked last.

#include <cstdint>
#include <vector>

#include "engine/core/node.hpp"

namespace engine {

namespace detail {
template <class T>
void collect_nodes_of_type(Node& node, std::vector<T*>& out) {
  // By index, so no list of children is copied per node.
  for (int i = 0; i < node.get_child_count(); ++i) {
    Node* child = node.get_child(i);
    if (child == nullptr) continue;
    collect_nodes_of_type(*child, out);
    if (auto* found = dynamic_cast<T*>(child)) out.push_back(found);
  }
}
}  // namespace detail

template <class T>
const std::vector<T*>& nodes_of_type(Node& root) {
  struct Cache {
    const Node* root = nullptr;
    std::uint64_t revision = 0;
    std::vector<T*> nodes;
  };
  thread_local Cache cache;
  // A type that counts its instances needs no walk while there is none (most looks have
  // neither a 3D view nor an offscreen canvas, and a drop changes the tree in every frame).
  if constexpr (requires { T::instances(); }) {
    if (T::instances() == 0) {
      cache = {};
      return cache.nodes;
    }
  }
  const std::uint64_t revision = Node::structure_revision();
  if (cache.root != &root || cache.revision != revision) {
    cache.nodes.clear();
    detail::collect_nodes_of_type(root, cache.nodes);
    cache.root = &root;
    cache.revision = revision;
  }
  return cache.nodes;
}

}  // namespace engine
