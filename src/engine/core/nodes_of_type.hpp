#pragma once
// The nodes of one type under a root, children before their parent, found again only after the
// tree's structure changed (Node::structure_revision): renderers ask for their viewports and
// offscreen canvases every frame. A type that lists its instances (LiveList) is found from its
// list; any other by a walk that casts every node of the tree. One cache per type and thread,
// for the root asked last.

#include <algorithm>
#include <cstdint>
#include <utility>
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
// Those of `listed` under `root`, in the walk's order: children before their parent, siblings in
// their order.
template <class T>
void order_listed_nodes(Node& root, const std::vector<T*>& listed, std::vector<T*>& out) {
  // Each node's child indices from the root down; nodes outside the root's tree have none.
  std::vector<std::pair<std::vector<int>, T*>> paths;
  for (T* node : listed) {
    std::vector<int> path;
    const Node* n = node;
    while (n != nullptr && n != &root) {
      path.push_back(n->get_index());
      n = n->get_parent();
    }
    if (n != &root || node == &root) continue;
    std::reverse(path.begin(), path.end());
    paths.emplace_back(std::move(path), node);
  }
  std::sort(paths.begin(), paths.end(), [](const auto& a, const auto& b) {
    const std::vector<int>& pa = a.first;
    const std::vector<int>& pb = b.first;
    const auto [ia, ib] = std::mismatch(pa.begin(), pa.end(), pb.begin(), pb.end());
    if (ia == pa.end()) return false;  // a is b or above it: b first
    if (ib == pb.end()) return true;   // a lies under b
    return *ia < *ib;
  });
  for (auto& [path, node] : paths) out.push_back(node);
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
  const std::uint64_t revision = Node::structure_revision();
  if (cache.root != &root || cache.revision != revision) {
    cache.nodes.clear();
    // A type that lists its instances is found from its list (most looks have no 3D view and
    // one offscreen canvas or none, and a drop changes the tree in every frame).
    if constexpr (requires { T::instances(); })
      detail::order_listed_nodes(root, T::instances(), cache.nodes);
    else
      detail::collect_nodes_of_type(root, cache.nodes);
    cache.root = &root;
    cache.revision = revision;
  }
  return cache.nodes;
}

}  // namespace engine
