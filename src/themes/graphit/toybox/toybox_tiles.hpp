#pragma once
// A single toybox block: a solid tile of the look laid out and painted as a plastic block (its
// art over the cell, a soft brown contact shadow below it, no bevels), the press of that shadow
// as the block lands, the settle bounce of a placed cell, and the drop projection of the held
// piece. Empty cells get nothing: the board art shows through them.

#include <memory>
#include <span>

#include "engine/core/math.hpp"
#include "game/tiles/board_tile.hpp"

namespace engine {
class CanvasItem;
class Tween;
}  // namespace engine

namespace themes::toybox {

class ToyboxTiles {
 public:
  // 72 by 72 with the face over the whole tile: blocks never bridge the gap between cells.
  static void style_geometry(game::BoardTile& tile);
  // Hides bevels, gleam and outline, leaves only the contact shadow on the base and shows the
  // block art of the tint's colour over 78 by 78 at the tint's opacity.
  static void style_tile(game::BoardTile& tile, engine::Color tint);
  // Presses a solid toybox tile's contact shadow by `amount` (0 rest, 1 pressed); any other tile
  // is left alone, so a settle outliving a look switch never restyles the new look's shadow.
  static void contact_press(float amount, game::BoardTile& tile);
  // Starts the settle of one placed cell (squash at once, bounce, return: 0.182 s) and returns
  // it; the tile owns the animation.
  static std::shared_ptr<engine::Tween> settle(game::BoardTile& tile, float impact_strength);
  // The held piece's drop projection, from the canvas's draw handler: per box a lip, the art at
  // 60 % and an inset rim. Keeps nothing between frames.
  static void draw_projection(engine::CanvasItem& canvas, std::span<const engine::Rect2> boxes,
                              engine::Color tint);
};

}  // namespace themes::toybox
