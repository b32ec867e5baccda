/*
 * Builds a piece as a control with one child tile per cell of its shape, and recolours those tiles
 * in place. The children are owned by the control, while tiles_ holds plain pointers in the order
 * of shape_; set_piece_color pairs the two by index, so that order must be kept.
 */
#include "game/piece_control.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "game/tiles/board_tile.hpp"
#include "game/tiles/tile_geometry.hpp"

namespace game {

namespace {
constexpr float kCell = 72.0f;
constexpr float kGap = 2.0f;
constexpr float kStep = 74.0f;
constexpr int kZDragPiece = 20;
}  // namespace

engine::Vector2 PieceControl::size_for(const board::Shape& shape) {
  // Cell offsets are expected to count from 0. A shape 3 wide and 2 high has maxima 2 and 1 and
  // measures 220 by 146; an empty shape still measures one cell, 72 by 72.
  int max_x = 0;
  int max_y = 0;
  for (const board::Cell& c : shape) {
    max_x = std::max(max_x, c.x);
    max_y = std::max(max_y, c.y);
  }
  return {float(max_x + 1) * kCell + float(max_x) * kGap,
          float(max_y + 1) * kCell + float(max_y) * kGap};
}

PieceControl::PieceControl(board::Shape shape, engine::Color color, const TileLook& look)
    : engine::Control("Piece"), shape_(std::move(shape)), color_(color) {
  set_mouse_filter(engine::MouseFilter::Ignore);
  set_z_index(kZDragPiece);
  // At rest in the tray a piece is drawn from a picture of itself (see CanvasItem::set_cached).
  set_cached(true);
  // Measures the member, since the parameter has been moved from by now.
  const engine::Vector2 size = size_for(shape_);
  set_size(size);
  set_pivot_offset(size * 0.5f);
  for (const board::Cell& c : shape_) {
    BoardTile* tile = add_child(make_square(color_, true, look));
    // The neighbour flags come from the whole shape, so a tile's geometry depends on the cells
    // around it as well as its own.
    set_square_geometry(*tile, true, piece_neighbor_flags(shape_, c), look);
    tile->set_position({float(c.x) * kStep, float(c.y) * kStep});
    tiles_.push_back(tile);
  }
}

BoardTile* PieceControl::tile_at(board::Cell point) const {
  constexpr float kTolerance = 0.01f;
  const engine::Vector2 wanted{float(point.x) * kStep, float(point.y) * kStep};
  for (int i = 0; i < get_child_count(); ++i) {
    auto* tile = dynamic_cast<BoardTile*>(get_child(i));
    // Children that are not tiles are passed over.
    if (tile == nullptr) continue;
    const engine::Vector2 at = tile->get_position();
    if (std::abs(at.x - wanted.x) <= kTolerance && std::abs(at.y - wanted.y) <= kTolerance)
      return tile;
  }
  return nullptr;
}

void PieceControl::set_piece_color(engine::Color color, const TileLook& look) {
  color_ = color;
  for (std::size_t i = 0; i < tiles_.size(); ++i) {
    // A look that lays its blocks out differently (clay) takes them over at once; the tile's
    // geometry key keeps this a no-op otherwise.
    set_square_geometry(*tiles_[i], true, piece_neighbor_flags(shape_, shape_[i]), look);
    set_square_visual(*tiles_[i], color, true, look);
  }
}

void PieceControl::set_opacity(float opacity) {
  // White leaves the tile colours as they are, so only the alpha has an effect; opacity() reads it
  // back from here.
  set_modulate({1, 1, 1, opacity});
}

}  // namespace game
