#pragma once
// The big moments: the milestone combo celebration and its streak, the board-clear count, the
// board-clear pattern and spectacle, the reward finale and the victory rain.

#include "engine/core/math.hpp"
#include "play/game_events.hpp"
#include "themes/catalog/board_clear_reward.hpp"

namespace play {

using BoardClearPattern = themes::BoardClearPattern;

class RewardFeedback : public GameEvents {
 public:
  // A milestone combo or a board-clear count (`all_clear`), from `previous` to `level`.
  virtual void celebrate(int previous, int level, bool all_clear) = 0;
  virtual bool is_celebrating() const = 0;
  // The combo ended: the celebration's streak ends at once.
  virtual void break_streak() = 0;
  // The board-clear celebration in the cleared look's heart tint.
  virtual void board_clear_pattern(BoardClearPattern pattern, engine::Color tint) = 0;
  // After the look has switched on a board-clear reward: rain or finale, rim flash, waves.
  virtual void all_clear_spectacle(int cleared_look_id) = 0;
  // Soft light waves out of the board frame: a reward pulse on a board clear, an ordinary one
  // after a line clear (the placement juice's), by the lines and the combo stage.
  virtual void board_radiance_pulse(engine::Color /*tint*/, bool /*light_theme*/, bool /*reward*/,
                                    int /*lines*/, int /*stage*/) {}
};

// Nothing celebrates: the seam's default until the game makes its celebration (and what a test
// that needs none keeps).
class NullRewardFeedback final : public RewardFeedback {
 public:
  void celebrate(int, int, bool) override {}
  bool is_celebrating() const override { return false; }
  void break_streak() override {}
  void board_clear_pattern(BoardClearPattern, engine::Color) override {}
  void all_clear_spectacle(int) override {}
};

}  // namespace play
