/*
 * Builds a Game from the launch settings; the caller owns it.
 */
#include "game/game_root.hpp"

#include "game/game.hpp"

namespace game {

std::unique_ptr<engine::Node> make_game_root(const engine::LaunchSettings& launch) {
  return std::make_unique<Game>(launch);
}

}  // namespace game
