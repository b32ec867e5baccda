/*
 * Answers the longer queries of the clay view from the live play screen, keeping no copy of the
 * round. Cells, the held piece and the score label come from `view_`, while the score heart comes
 * from the combo energy in `components_`, with null or 0 as the answer when there are no
 * components. Hiding covers the board frame and the layers under the 3D scene; showing restores
 * just the frame and the placement ghost.
 */
#include "themes/zudev/view/play_clay_view_game.hpp"

#include "engine/render/label.hpp"
#include "game/tiles/board_tile.hpp"
#include "play/combo_energy.hpp"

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
  // Cells are numbered row by row, 8 to a row: a target at (2, 3) with a shape cell at (1, 0)
  // gives (3 + 0) * 8 + 2 + 1 = 27.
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

engine::Control* PlayClayViewGame::score_heart() const {
  return components_ != nullptr ? components_->combo_energy.get().score_heart_node() : nullptr;
}

// In the game node's layout units, as the flat heart is centred on it.
engine::Rect2 PlayClayViewGame::score_label_rect() const {
  const engine::Label* label = view_.hud_nodes().score_label;
  if (label == nullptr) return {};
  // Only the corner is converted, through global space into the node's space; without a node it
  // stays global. The size is the label's own.
  const engine::Vector2 corner = label->to_global({});
  const engine::Vector2 local = node_ != nullptr ? node_->to_local(corner) : corner;
  return {local, label->get_size()};
}

float PlayClayViewGame::score_heart_beat() const {
  return components_ != nullptr ? components_->combo_energy.get().score_heart_beat() : 0.0f;
}

float PlayClayViewGame::score_heart_hit() const {
  return components_ != nullptr ? components_->combo_energy.get().score_heart_hit() : 0.0f;
}

}  // namespace themes
