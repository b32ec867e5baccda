/*
 * Changes the cells of a BoardModel: it clears full lines and loads start positions.
 * clear_complete_lines finds the lines, lets lines_cleared build the result, then empties exactly
 * the cells listed there.
 */
#include "board/board_model.hpp"

#include <algorithm>

#include "board/starter_boards.hpp"

namespace board {

// Row 0 with column 0 lists 15 cells, because the shared corner is skipped the second time, yet
// counts 2 lines.
ClearResult lines_cleared(std::vector<int> rows, std::vector<int> columns) {
  ClearResult result;
  std::array<bool, CELL_COUNT> listed{};
  auto list = [&](int index) {
    if (!listed[index]) {
      listed[index] = true;
      result.indices.push_back(index);
    }
  };
  for (int row : rows)
    for (int col = 0; col < GRID_SIZE; ++col) list(cell_index(col, row));
  for (int col : columns)
    for (int row = 0; row < GRID_SIZE; ++row) list(cell_index(col, row));
  // The sizes must be read before the vectors are moved away.
  result.lines = int(rows.size() + columns.size());
  result.rows = std::move(rows);
  result.columns = std::move(columns);
  return result;
}

ClearResult clear_complete_lines(BoardModel& model) {
  auto full = [&](auto cell_at) {
    for (int k = 0; k < GRID_SIZE; ++k)
      if (!model.occupied[cell_at(k)]) return false;
    return true;
  };
  std::vector<int> rows, columns;
  for (int row = 0; row < GRID_SIZE; ++row)
    if (full([row](int col) { return cell_index(col, row); })) rows.push_back(row);
  for (int col = 0; col < GRID_SIZE; ++col)
    if (full([col](int row) { return cell_index(col, row); })) columns.push_back(col);
  // No cell is emptied until rows and columns are both found; otherwise clearing a row would break
  // a full column crossing it.
  ClearResult result = lines_cleared(std::move(rows), std::move(columns));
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
    // Cell 27 is x 3, y 3, so its slot is (1 + 3) % 5 = 4. With three colours it takes palette[1],
    // while the stored slot stays 4.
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
