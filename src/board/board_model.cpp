#include "board/board_model.hpp"

#include <algorithm>

#include "board/starter_boards.hpp"

namespace board {

ClearResult clear_complete_lines(BoardModel& model) {
  ClearResult result;
  std::array<bool, CELL_COUNT> listed{};
  auto list = [&](int index) {
    if (!listed[index]) {
      listed[index] = true;
      result.indices.push_back(index);
    }
  };
  for (int row = 0; row < GRID_SIZE; ++row) {
    bool full = true;
    for (int col = 0; col < GRID_SIZE && full; ++col) full = model.occupied[cell_index(col, row)];
    if (!full) continue;
    ++result.lines;
    result.rows.push_back(row);
    for (int col = 0; col < GRID_SIZE; ++col) list(cell_index(col, row));
  }
  for (int col = 0; col < GRID_SIZE; ++col) {
    bool full = true;
    for (int row = 0; row < GRID_SIZE && full; ++row) full = model.occupied[cell_index(col, row)];
    if (!full) continue;
    ++result.lines;
    result.columns.push_back(col);
    for (int row = 0; row < GRID_SIZE; ++row) list(cell_index(col, row));
  }
  for (int index : result.indices) {
    model.occupied[index] = false;
    model.impact_amount[index] = 0.0f;
  }
  return result;
}

void apply_starter(BoardModel& model, int index, std::span<const engine::Color> palette) {
  if (index < 0 || index >= static_cast<int>(STARTER_BOARDS.size())) {
    model.starter_index = -1;
    model.occupied.fill(false);
    return;
  }
  model.starter_index = index;
  const BoardMask mask = starter_mask(index);
  for (int i = 0; i < CELL_COUNT; ++i) {
    const int slot = starter_palette_slot(i % GRID_SIZE, i / GRID_SIZE);
    model.occupied[i] = (mask >> i) & 1;
    model.placed_palette_slots[i] = slot;
    if (!palette.empty()) model.placed_colors[i] = palette[slot % palette.size()];
  }
}

void apply_developer_replay_start(BoardModel& model) {
  model.starter_index = -1;
  for (int i = 0; i < CELL_COUNT; ++i) {
    model.occupied[i] = (DEVELOPER_REPLAY_START_MASK >> i) & 1;
    if (model.occupied[i]) model.placed_colors[i] = DEVELOPER_REPLAY_START_COLOR;
  }
}

}  // namespace board
