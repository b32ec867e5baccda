#pragma once
// The drop in progress and the counts the drop keeps (game_drop.cpp).

namespace game {

struct DropState {
  bool placement_animating = false;  // from the release until the landing or return is over
  int placement_palette_serial = 0;  // valid drops since start-up
  int debug_move_id = 0;             // releases since start-up, valid or not
};

}  // namespace game
