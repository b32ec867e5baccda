#pragma once
// The board-clear reward after the game has counted it: the board-wide pattern in the cleared
// look's heart colour, then the switch to the next drawn look, the count celebration and the
// all-clear spectacle. The pencil look (with motion) and the Lumen look let their own clear run
// first and finish on timers that stand still while the game is paused; after the wait the
// finish checks that its round, its reward, its look and the play mode are all still current,
// and otherwise ends without effect. Nothing cancels a finish.

#include "engine/time/task.hpp"
#include "play/play_context.hpp"
#include "themes/lumen/clear_sweep.hpp"

namespace themes {

class BoardClearRewardFlow {
 public:
  explicit BoardClearRewardFlow(const play::PlayContext& context);

  // A rewarded board clear, inside the placement's score step (`clear.look_id` is the look in
  // which the board was cleared, still showing).
  void reward(const play::BoardCleared& clear);

  // The Lumen clear sweep's length, which the Lumen hooks set for each clear.
  double lumen_clear_transition = lumen::DEFAULT_CLEAR_TRANSITION;

 private:
  engine::Task<> finish_pencil(int round_serial, int reward_move, int previous, int earned);
  engine::Task<> finish_lumen(int round_serial, int reward_move, int previous, int earned);
  bool still_current(int round_serial, int reward_move, int look_id) const;
  // Switch, count celebration, spectacle.
  void finish(int previous, int earned, int cleared_look_id);

  const play::PlayView& view_;
  play::LookCommands& looks_;
  play::Components& components_;
  engine::Node& host_;
};

}  // namespace themes
