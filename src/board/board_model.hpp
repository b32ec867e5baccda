#pragma once
// The authoritative per-cell state of the board, its clears and the loading of start boards.
// Animations work on copies of tiles and never change this model.

#include <array>
#include <map>
#include <span>
#include <vector>

#include "board/board_mask.hpp"
#include "engine/core/math.hpp"

namespace board {

inline constexpr engine::Color EMPTY_CELL_COLOR = engine::Color::hex_rgb(0xD8D8D8);

struct BoardModel {
  std::array<bool, CELL_COUNT> occupied{};
  // Meaningful only while the cell is occupied.
  std::array<engine::Color, CELL_COUNT> placed_colors = [] {
    std::array<engine::Color, CELL_COUNT> colors;
    colors.fill(EMPTY_CELL_COLOR);
    return colors;
  }();
  // Palette slot the colour came from, so a change of look can recolour the board.
  std::array<int, CELL_COUNT> placed_palette_slots{};
  std::array<float, CELL_COUNT> shock_amount{};
  std::array<float, CELL_COUNT> impact_amount{};
  int starter_index = -1;  // -1 for the empty board

  BoardMask mask() const { return occupied_to_mask(occupied); }
  bool empty() const { return mask() == 0; }
};

// The cells and lines one placement cleared. A crossing cell is listed once in `indices` but its
// row and column both count.
struct ClearResult {
  std::vector<int> indices;  // full rows (ascending, left to right), then new cells of columns
  int lines = 0;
  std::vector<int> rows;
  std::vector<int> columns;
  // Filled in later on the move road: the drop, the contact feedback and the effects.
  engine::Color placement_tint;
  engine::Vector2 impact_cell;
  std::map<int, float> impact_lane_row_delays;
  std::map<int, float> impact_lane_column_delays;
  std::map<int, float> graphit_cell_delays;
};

// What clearing these full rows and columns gives: their cells listed as a clear lists them
// (the rows' cells, then the columns' cells not listed yet) and the lines counted.
ClearResult lines_cleared(std::vector<int> rows, std::vector<int> columns);

// Finds every full row and column of the current board and empties them together.
ClearResult clear_complete_lines(BoardModel& model);

// Start boards colour their cells in 2 by 2 blocks from the look's palette.
constexpr int starter_palette_slot(int x, int y) {
  return (x / 2 + (y / 2) * 3) % 5;
}

// Loads start board `index`, or empties the board (keeping colours) for an index outside the
// table. An empty palette leaves the colours as they are.
void apply_starter(BoardModel& model, int index, std::span<const engine::Color> palette);

// The fixed start of a developer replay of a recorded round; it bypasses the starter bag.
inline constexpr BoardMask DEVELOPER_REPLAY_START_MASK = 71639783945996100ull;
inline constexpr engine::Color DEVELOPER_REPLAY_START_COLOR = engine::Color::hex_rgb(0xF1AE3F);
void apply_developer_replay_start(BoardModel& model);

}  // namespace board
