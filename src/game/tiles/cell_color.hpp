#pragma once
// The colour of one board cell, composed from its occupancy and the presentation amounts the
// game node keeps per cell: the look-switch wave over empty cells, the landing flash, the shock
// darkening and the completion highlight under a held piece. Pure; no drawing.

#include <array>
#include <cstdint>
#include <span>

#include "engine/core/math.hpp"
#include "game/tiles/tile_look.hpp"

namespace game {

class BoardTile;

inline constexpr float IMPACT_LIGHTEN = 0.40f;
inline constexpr float SHOCK_DARKEN = 0.54f;
inline constexpr engine::Color EMPTY_CELL_COLOR = engine::Color::hex_rgb(0x393939);

// Per-cell presentation state the game node owns; animations write it, the model never does.
struct CellShading {
  std::array<float, 64> impact_amount{};  // landing flash, 0..1
  std::array<float, 64> shock_amount{};   // shock darkening, 0 or more
  engine::Color empty_color = EMPTY_CELL_COLOR;
  engine::Color look_wave_from = EMPTY_CELL_COLOR;
  engine::Color look_wave_to = EMPTY_CELL_COLOR;
  float look_wave_progress = 1.0f;  // 1 when no look switch runs

  void reset_impacts() {
    impact_amount.fill(0.0f);
    shock_amount.fill(0.0f);
  }
};

// What of the board a cell's colour depends on.
struct BoardColorView {
  std::uint64_t occupied = 0;
  std::span<const engine::Color> placed_colors;  // 64 entries, board index order
  bool piece_held = false;
  engine::Color held_color{1, 1, 1, 1};
  std::span<const int> completion_highlight_indices;
};

// Retro, plush and toybox boards draw their own empty cells: empty tiles are invisible there.
bool has_textured_board(const TileLook& look);

// Empty-cell colour during a look switch: the diagonal wave from the top-left.
engine::Color look_wave_color(engine::Color from, engine::Color to, float progress, int index);

// Steps 1 to 7 of a cell's colour (no geometry, no styling).
engine::Color compose_cell_color(int index, const BoardColorView& board, const CellShading& cells,
                                 const TileLook& look);

// Recomposes one board tile: opacity, colour, geometry with its board joins, drawing order and
// visual. `tile` must be the tile of cell `index`.
void refresh_cell_color(BoardTile& tile, int index, const BoardColorView& board,
                        const CellShading& cells, const TileLook& look);

// Landing flash of a cell: stores the clamped progress. Returns true (refresh the cell).
bool update_impact_amount(CellShading& cells, int index, float progress);
// Shock of a cell: stores clamp(progress, 0, 1) * energy; true when it changed noticeably, so
// the caller refreshes the cell only then. The tile's offset (max_offset * progress plus its
// hover lift) is the caller's, since the slot belongs to the game node.
bool update_shock_amount(CellShading& cells, int index, float progress, float energy = 1.0f);

}  // namespace game
