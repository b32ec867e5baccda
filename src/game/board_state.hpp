#pragma once
// The board on screen: its container and 64 tiles, what the cells were last shaded with, the
// completion highlights of the held piece and the start-board intro (game_board.cpp). The board
// model itself is `board::BoardModel`.

#include <memory>
#include <vector>

#include "board/shape_data.hpp"
#include "game/tiles/cell_color.hpp"
#include "game/tiles/line_glow.hpp"

namespace engine {
class Control;
class Tween;
}  // namespace engine

namespace game {

class BoardTile;

struct BoardState {
  engine::Control* container = nullptr;  // the grid of 64 slots, at the board origin
  engine::Control* frame = nullptr;
  std::vector<BoardTile*> cells;
  CellShading cell_shading;
  mutable board::ShapeDataCache shape_cache;  // filled on demand by const lookups
  std::shared_ptr<engine::Tween> start_intro_tween;
  bool start_intro_running = false;
  std::vector<int> completion_highlight_indices;
  std::unique_ptr<CompletionGlows> completion_glows;
};

}  // namespace game
