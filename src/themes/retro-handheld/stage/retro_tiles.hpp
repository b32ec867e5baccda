#pragma once
// The Retro look's tiles: every solid tile shows the pixel-art tile of its nearest palette
// colour, drawn with nearest filtering, with no bevels, gleam or outline. Board cells wear the
// LCD tile material, so they sit in the panel's dot matrix; tray pieces and held pieces do not.
// A tile picture that cannot be loaded leaves a flat tile in the tile's own colour.

#include <memory>

#include "engine/core/math.hpp"
#include "engine/render/shader_material.hpp"
#include "game/tiles/board_tile.hpp"

namespace themes::retro {

inline constexpr const char* LCD_TILE = "themes/retro-handheld/lcd_tile";

void style_tile(game::BoardTile& tile, engine::Color color);

// The tile's face shows `picture`; when it could not be loaded (null or the loader's
// placeholder), a flat square in `color`, so a placed piece never vanishes.
void show_tile_picture(engine::TextureRect& face, std::shared_ptr<engine::Texture> picture,
                       engine::Color color);

// The one LCD tile material of all board cells, made on first use with strength 0; the stage
// writes its `lcd_strength` and `lcd_pitch`.
const std::shared_ptr<engine::ShaderMaterial>& lcd_material();

}  // namespace themes::retro
