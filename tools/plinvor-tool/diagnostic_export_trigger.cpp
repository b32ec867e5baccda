/*
 * Builds two frame observers: one exports the game's diagnostics at a chosen frame, the other runs
 * two observers in order.
 */
#include "diagnostic_export_trigger.hpp"

#include <utility>

#include "engine/core/scene_tree.hpp"
#include "game/game.hpp"

namespace tool {

engine::FrameObserver diagnostic_export_observer(std::uint64_t frame) {
  return [frame](engine::SceneTree& tree, std::uint64_t now) {
    if (now != frame) return;
    for (engine::Node* child : tree.get_root()->get_children()) {
      if (auto* game = dynamic_cast<game::Game*>(child)) {
        // Paused before the export begins; nothing here resumes the tree.
        tree.set_paused(true);
        game->components().diagnostic_export.get().export_diagnostics();
        return;
      }
    }
  };
}

engine::FrameObserver chain_observers(engine::FrameObserver a, engine::FrameObserver b) {
  // An empty observer is dropped; if both are empty, so is the result.
  if (!a) return b;
  if (!b) return a;
  return [a = std::move(a), b = std::move(b)](engine::SceneTree& tree, std::uint64_t frame) {
    a(tree, frame);
    b(tree, frame);
  };
}

}  // namespace tool
