#pragma once
// Scripted drops for the drop feedback's screenshots: the round is dealt fixed trios and a
// driver carries each piece to its cell with the mouse, as a player would, in a pinned look.
// The tool prints the frame at which the last drop's cells were committed, so a screenshot can
// be taken a set time after it.
//
//   two-lines   Porzellan: after a first trio left higher up, two blocks and a domino fill
//               rows 6 and 7, the domino at the right edge completing both
//   board-clear Neon: the fifth placement empties the board (the reward switches the look)
//   game-over   Porzellan: four 3 by 3 squares leave no room for the two still in the tray
//   lumen-tray  Lumen: the first trio in the tray, no drop
//   lumen-placement   Lumen: one square into the middle of the board
//   lumen-board-clear Lumen: the board-clear scene

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "board/shape.hpp"
#include "engine/app/launch_settings.hpp"
#include "engine/core/node.hpp"

namespace tool {

struct DropMove {
  int slot = 0;
  board::Cell target;
};

struct DropScene {
  int look = 0;
  std::vector<std::vector<board::Shape>> trios;
  std::vector<DropMove> moves;
};

std::optional<DropScene> find_drop_scene(std::string_view name);

// The game node with the scene's trios, its look pinned and the driver as a child.
std::unique_ptr<engine::Node> make_drop_scene_root(const engine::LaunchSettings& launch,
                                                   const DropScene& scene);

}  // namespace tool
