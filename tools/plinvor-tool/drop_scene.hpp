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
//   lumen-storm Lumen: a few pieces down, then combo 50: rain, mist and, with the thunder
//               seeded, its flashes (the tool prints the frame each flash starts)
//   lumen-preview   Lumen: row 7 and column 7 filled but for their corner, and a single block
//               held over it: the clear preview of a row and a column
//   lumen-clusters    Lumen: a set board of three lamp clusters among dark blocks, no drop
//   lumen-held        Lumen: the same board with the lamp square held over its dark blocks
//   lumen-row-column  Lumen: a square completes row 7 and column 7 at once, a block stays
//   lumen-three-lines Lumen: a bar completes rows 5 to 7 at once, a domino stays

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "board/board_mask.hpp"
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
  // After the last drop: the combo level to set (none below 0).
  int combo = -1;
  // The last move is carried over its target and held there, not released.
  bool hold_last = false;
  // The Lumen thunder's seed, so its flashes come at the same frames on every run (0: the
  // game's own).
  std::uint64_t thunder_seed = 0;
  // A board laid before the first move, each cell in the look's palette by its index.
  std::optional<board::BoardMask> board = std::nullopt;
};

std::optional<DropScene> find_drop_scene(std::string_view name);

// The game node with the scene's trios, its look pinned and the driver as a child.
std::unique_ptr<engine::Node> make_drop_scene_root(const engine::LaunchSettings& launch,
                                                   const DropScene& scene);

}  // namespace tool
