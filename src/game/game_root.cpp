#include "game/game_root.hpp"

namespace game {

std::unique_ptr<engine::Node> make_game_root(const engine::LaunchSettings& launch) {
  // Stand-in: an empty node until the game node exists; the issue that brings the game node
  // replaces this body (and uses the seeds, headless flag and user-data folder it is given).
  (void)launch;
  return std::make_unique<engine::Node>("Game");
}

}  // namespace game
