#include "themes/stage/look_tile_stylers.hpp"

#include "themes/graphit/toybox/toybox_tiles.hpp"
#include "themes/shared/pigment_shadow.hpp"
#include "themes/zudev/materials_2d/clay_art.hpp"

namespace themes {

namespace {

constexpr float kReceiverShadowValue = 0.55f;

void style_geometry(game::BoardTile& tile, bool solid, game::TileGeometryStyler styler,
                    const game::TileLook& look) {
  if (styler == game::TileGeometryStyler::Clay && look.clay) {
    ClayArt::style_geometry(tile, solid, game::TILE_CELL_SIZE);
  } else if (solid && styler == game::TileGeometryStyler::Toybox) {
    toybox::ToyboxTiles::style_geometry(tile);
  }
}

void style_visual(game::BoardTile& tile, engine::Color color, bool solid,
                  game::TileVisualStyler styler, const game::TileLook& look) {
  if (styler == game::TileVisualStyler::Clay) {
    _apply_clay_visual(tile, color, look);
  } else if (solid && styler == game::TileVisualStyler::Toybox) {
    toybox::ToyboxTiles::style_tile(tile, color);
  }
}

}  // namespace

void _apply_clay_visual(game::BoardTile& tile, engine::Color tint, const game::TileLook& look) {
  ClayArt::style_tile(tile, tint, look.butter, _pigment_shadow(look.middle, kReceiverShadowValue));
}

void install_look_tile_stylers() {
  game::set_tile_stylers({style_geometry, style_visual});
}

}  // namespace themes
