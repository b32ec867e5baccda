#pragma once
// The reward colour set of the current look: captions, score flights, the line-clear title, the
// reward word, ornaments, the board-clear finale and the achievement toast.

#include "themes/shared/board_look.hpp"

namespace themes {

struct RewardColors {
  Color top{};          // light face colour
  Color bottom{};       // body colour
  Color edge{};         // dark outline and shadow
  Color rim{};          // light rim
  bool glitch = false;  // the Glitch look's title shifts its back outline
  bool operator==(const RewardColors&) const = default;
};

// A new set on every call; the first rule that applies gives it.
RewardColors _reward_colors(int board_look_index, const BoardLook& board_look);

// The board-clear finale's own set: the body takes the score heart's tint, the face that tint
// lightened by 0.43.
RewardColors finale_reward_colors(RewardColors colors, const Color& heart_tint);

}  // namespace themes
