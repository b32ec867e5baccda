#pragma once
// The held piece: which finger or mouse owns it, where the pointer is, the pickup pop, the input
// mode, the drop target of the last preview and the drag's diagnostics. Changed by the input
// routing and the drag (game_drag.cpp), reset by the drop and the focus-loss path.

#include <cstdint>
#include <vector>

#include "board/shape.hpp"
#include "engine/core/math.hpp"

namespace game {

struct DragState {
  int active_piece = -1;
  int active_pointer = -1;           // -1 none, -2 the real mouse, 0 and up a touch index
  engine::Vector2 pointer;           // logical units
  engine::Vector2 viewport_pointer;  // the same point in the viewport, re-applied every frame
  engine::Vector2 origin_viewport;
  engine::Vector2 origin_center_viewport;
  float motion_gain = 1.0f;
  double pickup_progress = 0.0;
  bool input_owned = false;  // fast drag input switched on by this drag
  bool input_previous = true;
  int preview_cache_piece = -1;
  board::Cell preview_cache_target{-1000, -1000};
  std::vector<int> preview_indices;
  bool preview_is_valid = false;
  int preview_rebuilds = 0;
  std::int64_t last_heartbeat_ms = 0;

  // Forgets the drop target of the last preview.
  void clear_preview() {
    preview_cache_piece = -1;
    preview_cache_target = {-1000, -1000};
    preview_indices.clear();
    preview_is_valid = false;
  }
};

}  // namespace game
