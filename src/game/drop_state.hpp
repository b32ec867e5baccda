#pragma once
// The drop in progress and the counts the drop keeps (game_drop.cpp).

namespace game {

struct DropState {
  bool placement_animating = false;  // from the release until the landing or return is over
  int placement_palette_serial = 0;  // valid drops since start-up
  int debug_move_id = 0;             // releases since start-up, valid or not
  // The Lumen landing the Lumen stage follows: the slot let go on the Lumen look (-1 when none)
  // and the eased progress of its landing, 0 still lifted to 1 down.
  int lumen_landing_index = -1;
  double lumen_landing_progress = 0.0;
};

}  // namespace game
