#pragma once
// One tray piece: a control the size of its shape's bounding box in board units, scaling about
// its centre, with one tile per cell at offset x 74. It takes no pointer input itself: the game
// node's input handler does all picking.

#include <vector>

#include "board/shape.hpp"
#include "engine/render/control.hpp"
#include "game/tiles/tile_look.hpp"

namespace game {

class BoardTile;

class PieceControl : public engine::Control {
 public:
  PieceControl(board::Shape shape, engine::Color color, const TileLook& look);

  const board::Shape& shape() const { return shape_; }
  engine::Color color() const { return color_; }
  void set_piece_color(engine::Color color, const TileLook& look);
  // Full opacity and no tint: the colour the piece shows while held or at rest.
  void set_opacity(float opacity);
  float opacity() const { return get_modulate().a; }
  // The tile drawn for a cell of the shape, in shape order.
  const std::vector<BoardTile*>& tiles() const { return tiles_; }
  // The first tile among the children that stands at the cell offset `point` (its position is
  // the offset x 74, to within a small tolerance); null when none does.
  BoardTile* tile_at(board::Cell point) const;

  // Size of a shape's bounding box: (max + 1) x 72 + max x 2 on each axis.
  static engine::Vector2 size_for(const board::Shape& shape);

 private:
  board::Shape shape_;
  engine::Color color_;
  std::vector<BoardTile*> tiles_;
};

}  // namespace game
