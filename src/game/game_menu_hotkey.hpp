#pragma once
// Escape navigates back, also while the tree is paused (the in-game settings pause it).

#include "engine/core/node.hpp"

namespace game {

class Game;

class GameMenuHotkey : public engine::Node {
 public:
  explicit GameMenuHotkey(Game& game);

 protected:
  void _input(engine::InputEvent& event) override;

 private:
  Game& game_;
};

}  // namespace game
