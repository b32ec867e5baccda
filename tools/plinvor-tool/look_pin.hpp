#pragma once
// Keeps the game in one board look for screenshots: at the first frame of play of every round
// it switches to that look at once, as the developer tools' look picker would. A board clear's
// reward may still change the look within the round.

#include "engine/core/node.hpp"
#include "game/game.hpp"

namespace tool {

class LookPin final : public engine::Node {
 public:
  LookPin(game::Game& game, int look) : engine::Node("LookPin"), game_(game), look_(look) {
    set_process(true);
  }

 protected:
  void _process(double) override {
    if (game_.shell_mode() != "play" || game_.result_serial() == pinned_serial_) return;
    pinned_serial_ = game_.result_serial();
    game_._set_board_look(look_, false, false);
  }

 private:
  game::Game& game_;
  int look_;
  int pinned_serial_ = -1;
};

}  // namespace tool
