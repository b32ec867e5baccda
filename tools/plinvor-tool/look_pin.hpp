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

// Shows the home page in a look: at the first frame on the home page the look is switched
// without animation and the page rebuilt in it (the page is built in the look it finds).
class HomeLookPin final : public engine::Node {
 public:
  HomeLookPin(game::Game& game, int look) : engine::Node("HomeLookPin"), game_(game), look_(look) {
    set_process(true);
  }

 protected:
  void _process(double) override {
    if (game_.shell_mode() != "home") return;
    set_process(false);
    game_._set_board_look(look_, false, false);
    game_._show_home();
  }

 private:
  game::Game& game_;
  int look_;
};

}  // namespace tool
