#include "themes/zudev/view/play_clay_view_game.hpp"

#include "game/tiles/board_tile.hpp"

namespace themes {

engine::Control* PlayClayViewGame::cell_square(int cell) const {
  const play::BoardNodes nodes = view_.board_nodes();
  if (cell < 0 || cell >= static_cast<int>(nodes.cells.size())) return nullptr;
  return nodes.cells[std::size_t(cell)];
}

std::vector<int> PlayClayViewGame::preview_indices() const {
  const play::HeldPiece held = view_.held_piece();
  std::vector<int> cells;
  if (held.slot < 0 || !held.target_valid) return cells;
  for (const board::Cell& c : held.shape) cells.push_back((held.target.y + c.y) * 8 + held.target.x + c.x);
  return cells;
}

void PlayClayViewGame::hide_replaced_layers() {
  if (engine::Control* frame = view_.board_nodes().frame; frame && frame->is_visible()) frame->hide();
  for (engine::CanvasItem* layer : view_.layers_under_3d())
    if (layer != nullptr && layer->is_visible()) layer->hide();
}

void PlayClayViewGame::show_board_frame_and_ghost() {
  if (engine::Control* frame = view_.board_nodes().frame) frame->show();
  for (engine::CanvasItem* layer : view_.layers_under_3d())
    if (layer != nullptr && layer->get_name() == "PlacementGhost") layer->show();
}

}  // namespace themes
