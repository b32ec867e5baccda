#pragma once
// The plush look's tiles: every solid tile is cut from the fabric of its nearest palette colour,
// lighter or darker by the tint's value, with fully rounded corners whatever its neighbours.

#include <memory>
#include <string_view>

#include "engine/core/math.hpp"
#include "engine/render/texture.hpp"
#include "game/tiles/board_tile.hpp"

namespace themes::plush {

// A plush picture, loaded once from the look's assets (empty when missing).
std::shared_ptr<engine::Texture> texture(std::string_view asset);

void style_tile(game::BoardTile& tile, engine::Color tint);
void style_geometry(game::BoardTile& tile, bool solid);

}  // namespace themes::plush
