#pragma once
// The seam between the platform layer and the game: the app asks this factory for the node
// it hangs below the tree's root.

#include <memory>

#include "engine/app/launch_settings.hpp"
#include "engine/core/node.hpp"

namespace game {

std::unique_ptr<engine::Node> make_game_root(const engine::LaunchSettings& launch);

}  // namespace game
