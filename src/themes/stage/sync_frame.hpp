#pragma once
// The frame a stage sync belongs to, for layers that count frames of rest however often a
// frame syncs them (a placement syncs the stage several times): the tree's frame count, or,
// outside a tree (a test that syncs by hand), each sync a frame of its own.

#include <cstdint>

#include "engine/core/node.hpp"
#include "engine/core/scene_tree.hpp"

namespace themes {

inline std::uint64_t sync_frame(const engine::Node& host, std::uint64_t& syncs_outside_tree) {
  if (const engine::SceneTree* tree = host.get_tree()) return tree->get_frame_count();
  return ++syncs_outside_tree;
}

}  // namespace themes
