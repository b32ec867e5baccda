/*
 * Chooses which look styler paints a tile and derives the tile's base shades from a single colour.
 * Both are pure functions of their arguments, so equal input gives equal results.
 */
#include "game/tiles/tile_shading.hpp"

namespace game {

TileVisualStyler tile_visual_styler_for(bool solid, const TileLook& look) {
  // These three are tested before the solid check, so they also style empty tiles.
  if (look.is_lumen()) return TileVisualStyler::Lumen;
  if (look.is_pencil()) return TileVisualStyler::Pencil;
  if (look.is_ceramic()) return TileVisualStyler::Ceramic;
  if (!solid) return TileVisualStyler::None;
  if (look.butter) return TileVisualStyler::Butter;
  if (look.clay) return TileVisualStyler::Clay;
  if (look.plush) return TileVisualStyler::Plush;
  if (look.toybox) return TileVisualStyler::Toybox;
  if (look.is_retro()) return TileVisualStyler::Retro;
  // Lux wins over glass: a look with glass set and lux 2 gets the Lux styler.
  if (look.lux > 0) return TileVisualStyler::Lux;
  if (look.glass) return TileVisualStyler::Glass;
  return TileVisualStyler::None;
}

TileShades tile_shades(engine::Color color, bool solid, const TileLook& look) {
  TileShades s;
  s.solid = solid;
  if (!solid) {
    const bool clear_plate = look.glass || look.clay || look.butter || look.lux > 0;
    if (clear_plate) {
      s.plate = color.with_alpha(0.0f);
      s.plate_border = color.with_alpha(0.0f);
      s.plate_border_width = 0.0f;
    } else {
      s.plate = color;
      s.plate_border = color.darkened(EMPTY_BORDER_DARKEN);
      s.plate_border_width = 1.0f;
    }
    // Facet, face and outline colours stay at their defaults for empty tiles, and the Neon and
    // Porzellan changes below never reach them.
    return s;
  }
  s.plate = color.darkened(BLOCK_BASE_DARKEN);
  s.top = color.lightened(BLOCK_TOP_LIGHTEN);
  s.left = color.lightened(BLOCK_LEFT_LIGHTEN);
  s.right = color.darkened(BLOCK_RIGHT_DARKEN);
  s.bottom = color.darkened(BLOCK_BOTTOM_DARKEN);
  s.face = color.lightened(BLOCK_FACE_LIGHTEN);
  s.outline = color.darkened(BLOCK_BOTTOM_DARKEN);
  if (look.is_neon()) {
    s.plate_shadow = color.with_alpha(0.24f);
    s.plate_shadow_size = 8.0f;
    s.gleam = color.lightened(0.7f).with_alpha(0.70f);
  }
  // Must follow the common shades, since it overwrites some of them: the bottom darkening drops
  // from 0.28 to 0.17, while top and left keep their values.
  if (look.is_porzellan()) {
    s.plate = color.darkened(0.10f);
    s.bottom = color.darkened(0.17f);
    s.right = color.darkened(0.12f);
    s.face = color.lightened(0.08f);
    s.outline = color.darkened(0.18f);
  }
  return s;
}

}  // namespace game
