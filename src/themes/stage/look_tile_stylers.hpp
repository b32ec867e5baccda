#pragma once
// The looks' own tile stylers, installed with the stage layers: after the tile factory's common
// work a look with materials of its own shapes and paints its blocks: the toybox's plastic blocks,
// the clay lumps, the glass panes, the lux family's faces, the glazed ceramic tiles and the
// Vezodarer candies, which share the clay lumps' oversized face.

#include <functional>
#include <memory>
#include <optional>

#include "engine/core/math.hpp"
#include "engine/render/shader_material.hpp"
#include "game/tiles/board_tile.hpp"

namespace themes {

// Process-wide and stateless: installing again changes nothing.
void install_look_tile_stylers();

// The face paint of a solid Chrome tile by its board cell (none for a tray tile): the chrome
// reflection's, whose four board corners have their own copies. Empty (the start, or once its
// owner goes): the shared chrome face everywhere. Main thread only, as all tile styling.
using ChromeFacePaint =
    std::function<std::shared_ptr<engine::ShaderMaterial>(std::optional<int> board_index)>;
void set_chrome_face_paint(ChromeFacePaint paint);

// `_apply_clay_visual`: a solid tile of a clay look as clay, in `tint`, plastic on a look with
// the `butter` flag, with the pigment shadow of the look's middle colour under it.
void _apply_clay_visual(game::BoardTile& tile, engine::Color tint, const game::TileLook& look);

// `_apply_lux_visual`: a solid tile of a lux look as glass first, then with its kind's material
// (a Glitch tube of the tile's variant, its face grown by 12 units on every side).
void _apply_lux_visual(game::BoardTile& tile, engine::Color tint, const game::TileLook& look);

}  // namespace themes
