/*
 * Turns a cell's occupancy and stored effect amounts into the look of its tile. The two update
 * functions write amounts into the caller's CellShading and report whether the cell needs a
 * refresh; refresh_cell_color then composes the colour and hands it to the tile's geometry and
 * visual setters. Nothing is remembered here between calls, so a changed amount shows once the
 * caller refreshes that cell.
 */
#include "game/tiles/cell_color.hpp"

#include <algorithm>
#include <cmath>

#include "game/tiles/board_tile.hpp"
#include "game/tiles/tile_geometry.hpp"
#include "themes/shared/pigment_shadow.hpp"

namespace game {

namespace {

bool occupied_at(std::uint64_t mask, int index) {
  return ((mask >> index) & 1u) != 0;
}

bool highlighted(const BoardColorView& board, int index) {
  return std::find(board.completion_highlight_indices.begin(),
                   board.completion_highlight_indices.end(),
                   index) != board.completion_highlight_indices.end();
}

// An index past the end of the span takes the empty-cell colour, so a view with no colours set can
// still be read.
engine::Color placed_color(const BoardColorView& board, int index) {
  if (index < static_cast<int>(board.placed_colors.size())) {
    return board.placed_colors[static_cast<std::size_t>(index)];
  }
  return EMPTY_CELL_COLOR;
}

}  // namespace

bool has_textured_board(const TileLook& look) {
  return look.is_retro() || look.plush || look.toybox;
}

engine::Color look_wave_color(engine::Color from, engine::Color to, float progress, int index) {
  // Column plus row, 0 at cell 0 and 1 at cell 63, delays a cell by up to 0.26 of the progress;
  // dividing by 0.74 lets the last cell still finish at 1. At progress 0.5, cell 0 is at about
  // 0.68 and cell 63 at about 0.32.
  const float d = static_cast<float>(index % 8 + index / 8) / 14.0f;
  const float own = std::clamp((progress - 0.26f * d) / 0.74f, 0.0f, 1.0f);
  return from.lerp(to, own);
}

// Later steps work on the result of earlier ones, so their order shows in the colour. The index
// must be 0 to 63, since it is used unchecked for the bit shift and the amounts.
engine::Color compose_cell_color(int index, const BoardColorView& board, const CellShading& cells,
                                 const TileLook& look) {
  const std::size_t i = static_cast<std::size_t>(index);
  const bool solid = occupied_at(board.occupied, index);
  engine::Color color = solid ? placed_color(board, index) : cells.empty_color;
  if (look.is_lumen()) return color;

  if (!solid && cells.look_wave_progress < 1.0f) {
    color =
        look_wave_color(cells.look_wave_from, cells.look_wave_to, cells.look_wave_progress, index);
  }
  if (solid && !look.is_pencil()) {
    color = color.lightened(IMPACT_LIGHTEN * std::clamp(cells.impact_amount[i], 0.0f, 1.0f));
  }

  // A shock amount of 1 gives 0.54 on an empty cell but about 0.42 on a block.
  const float s =
      look.is_pencil() ? 0.0f : SHOCK_DARKEN * cells.shock_amount[i] * (solid ? 0.78f : 1.0f);
  if (s > 0.0f) {
    if (look.butter || look.clay || look.plush) {
      color = color.lerp(themes::_pigment_shadow(color, 0.65f), s * 0.72f);
    } else if (look.light) {
      color = color.lerp(themes::_pigment_shadow(color, 0.68f), s * 0.75f);
    } else {
      color = color.darkened(s).lerp(look.accent.darkened(0.8f), s * 0.22f);
    }
  }

  if (board.piece_held && !look.is_pencil() && !look.relief && highlighted(board, index)) {
    color = color.lerp(board.held_color, 0.72f).lightened(0.15f);
  }
  return color;
}

void refresh_cell_color(BoardTile& tile, int index, const BoardColorView& board,
                        const CellShading& cells, const TileLook& look) {
  if (index < 0 || index >= 64) return;
  const bool solid = occupied_at(board.occupied, index);
  const float opacity = (!solid && has_textured_board(look)) ? 0.0f : 1.0f;
  const engine::Color modulate = tile.get_modulate();
  if (modulate.a != opacity) tile.set_modulate(modulate.with_alpha(opacity));

  const engine::Color color = compose_cell_color(index, board, cells, look);
  if (look.is_lumen()) {
    set_square_geometry(tile, solid, 0, look);
    set_square_visual(tile, color, solid, look);
    return;
  }
  int neighbors = 0;
  if (solid) {
    neighbors =
        look.clay ? clay_neighbor_flags(index) : board_neighbor_flags(board.occupied, index);
  }
  set_square_geometry(tile, solid, neighbors, look);
  tile.set_z_index(solid && look.clay ? 2 : 0);
  set_square_visual(tile, color, solid, look);
}

bool update_impact_amount(CellShading& cells, int index, float progress) {
  if (index < 0 || index >= 64) return false;
  cells.impact_amount[static_cast<std::size_t>(index)] = std::clamp(progress, 0.0f, 1.0f);
  return true;
}

bool update_shock_amount(CellShading& cells, int index, float progress, float energy) {
  if (index < 0 || index >= 64) return false;
  float& amount = cells.shock_amount[static_cast<std::size_t>(index)];
  const float next = std::clamp(progress, 0.0f, 1.0f) * energy;
  // Compared with the stored amount, not the last one asked for, so tiny steps add up until they
  // count.
  if (engine::is_equal_approx(amount, next)) return false;
  amount = next;
  return true;
}

}  // namespace game
