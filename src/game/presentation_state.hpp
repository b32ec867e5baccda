#pragma once
// The board presentation around the moves: the shake model and the nodes of the drop ghost, the
// drag shadow, the board accent and the juice layer, with what the accent was last set for
// (game_presentation.cpp).

#include "feedback/board_shake.hpp"

namespace feedback {
class BoardAccent;
class DragShadow;
class JuiceSink;
class PlacementGhost;
}  // namespace feedback

namespace game {

class JuiceLayer;

struct PresentationState {
  feedback::BoardShake board_shake;
  feedback::PlacementGhost* placement_ghost = nullptr;
  feedback::DragShadow* drag_shadow = nullptr;
  feedback::BoardAccent* board_accent = nullptr;
  JuiceLayer* juice_layer = nullptr;
  feedback::JuiceSink* juice_observer = nullptr;  // tests: every spark and ring also goes here
  int accent_synced_look = -1000;  // the look and motion setting the accent was last set for
  bool accent_synced_reduced = false;
};

}  // namespace game
