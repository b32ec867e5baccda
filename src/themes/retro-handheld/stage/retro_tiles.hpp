#pragma once
// The Retro look's tiles: every solid tile shows the pixel-art tile of its nearest palette
// colour, drawn with nearest filtering, with no bevels, gleam or outline.
//
// STAND-IN: board cells get the LCD tile material when the LCD shaders arrive; until then board
// cells and tray pieces are drawn alike.

#include "engine/core/math.hpp"
#include "game/tiles/board_tile.hpp"

namespace themes::retro {

void style_tile(game::BoardTile& tile, engine::Color color);

}  // namespace themes::retro
