#pragma once
// The tray: the dealt trio, its piece controls by slot (empty once placed), their colours, the
// colour bag and the recent shapes, and the fill that is dealing a trio. Changed by the tray
// filler and the drop (game_tray.cpp, game_drop.cpp).

#include <vector>

#include "board/shape.hpp"
#include "engine/core/math.hpp"

namespace game {

class PieceControl;

struct TrayState {
  std::vector<PieceControl*> pieces;
  std::vector<board::Shape> shapes;
  std::vector<engine::Color> piece_colors;
  std::vector<engine::Color> palette_bag;
  std::vector<int> recent_shapes;
  bool generating_pieces = false;
  int generating_epoch = -1;  // the round epoch of the fill that set `generating_pieces`
};

}  // namespace game
