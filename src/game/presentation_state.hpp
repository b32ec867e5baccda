#pragma once
// The board presentation around the moves: the shake model and the nodes of the drop ghost, the
// drag shadow and the board accent, with what the accent was last set for
// (game_presentation.cpp).

#include "feedback/board_shake.hpp"

namespace feedback {
class BoardAccent;
class DragShadow;
class PlacementGhost;
}  // namespace feedback

namespace game {

struct PresentationState {
  feedback::BoardShake board_shake;
  feedback::PlacementGhost* placement_ghost = nullptr;
  feedback::DragShadow* drag_shadow = nullptr;
  feedback::BoardAccent* board_accent = nullptr;
  int accent_synced_look = -1000;  // the look and motion setting the accent was last set for
  bool accent_synced_reduced = false;
};

}  // namespace game
