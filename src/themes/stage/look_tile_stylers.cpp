/*
 * Supplies two hooks for the game's tile code, one shaping a block and one painting it, and each
 * picks an art module from the styler value and the look's flags. Clay and lux pass through the
 * two public helpers, where lux faces other than relief get the glass styling first and then a
 * material of their kind. The state kept here is the replaceable Chrome face paint, which the lux
 * path asks before it falls back to the shared lux material.
 */
#include "themes/stage/look_tile_stylers.hpp"

#include "themes/art/bleistift/pencil_art.hpp"
#include "themes/art/opal/glass_art.hpp"
#include "themes/art/relief/relief_art.hpp"
#include "themes/art/wasser/water_art.hpp"
#include "themes/art/shared/lux_art.hpp"
#include "themes/chrom/theme.hpp"
#include "themes/glasierte-keramik/renderer/ceramic_renderer.hpp"
#include "themes/graphit/toybox/toybox_tiles.hpp"
#include "themes/pluesch/stage/plush_tiles.hpp"
#include "themes/retro-handheld/stage/retro_tiles.hpp"
#include "themes/lumen/materials/lumen_art.hpp"
#include "themes/shared/pigment_shadow.hpp"
#include "themes/vezodarer/materials/butter_art.hpp"
#include "themes/zudev/materials_2d/clay_art.hpp"

namespace themes {

namespace {

constexpr float kReceiverShadowValue = 0.55f;
constexpr float kTubeReach = 12.0f;

// Serves twice: as the water case and as the upper end of the 1 to 4 range in
// `has_glass_or_lux_face`, so changing it also changes which kinds count as lux faces.
constexpr int kWaterKind = 4;
constexpr int kReliefKind = 6;

// The paint lives in a function-local static, built on first use, so it exists whichever caller
// comes first, and it starts out empty.
ChromeFacePaint& chrome_face_paint() {
  static ChromeFacePaint paint;
  return paint;
}

// Without the glass flag, kinds 1 to 4 and 6 pass, while 0 and 5 do not.
bool has_glass_or_lux_face(const game::TileLook& look) {
  return look.glass || (look.lux >= 1 && look.lux <= kWaterKind) || look.lux == kReliefKind;
}

void style_geometry(game::BoardTile& tile, bool solid, game::TileGeometryStyler styler,
                    const game::TileLook& look) {
  if (styler == game::TileGeometryStyler::Clay && (look.clay || look.butter)) {
    ClayArt::style_geometry(tile, solid, game::TILE_CELL_SIZE);
  } else if (solid && styler == game::TileGeometryStyler::Toybox) {
    toybox::ToyboxTiles::style_geometry(tile);
  } else if (styler == game::TileGeometryStyler::Plush) {
    plush::PlushArt::style_geometry(tile, solid);
  } else if (styler == game::TileGeometryStyler::Glass && has_glass_or_lux_face(look)) {
    GlassArt::style_geometry(tile, solid);
  }
}

// At most one branch runs. An empty cell reaching a branch that asks for `solid` falls through to
// the end and is left as it was.
void style_visual(game::BoardTile& tile, engine::Color color, bool solid,
                  game::TileVisualStyler styler, const game::TileLook& look) {
  if (styler == game::TileVisualStyler::Lumen) {
    // Only the 64 board cells carry a board index: they wear the board's materials, every
    // other block the dry pair.
    if (solid) {
      LumenArt::style_tile(tile, color, tile.board_index.has_value());
    } else {
      LumenArt::style_empty(tile, color);
    }
  } else if (styler == game::TileVisualStyler::Pencil) {
    PencilArt::apply_tile(tile, color, solid, PencilArt::current_style());
  } else if (styler == game::TileVisualStyler::Ceramic) {
    CeramicRenderer::style_tile(tile, color, solid);
  } else if (styler == game::TileVisualStyler::Clay) {
    _apply_clay_visual(tile, color, look);
  } else if (styler == game::TileVisualStyler::Butter) {
    ButterArt::style_tile(tile, color);
  } else if (solid && styler == game::TileVisualStyler::Toybox) {
    toybox::ToyboxTiles::style_tile(tile, color);
  } else if (solid && styler == game::TileVisualStyler::Plush) {
    plush::PlushArt::style_tile(tile, color);
  } else if (solid && styler == game::TileVisualStyler::Retro) {
    retro::style_tile(tile, color);
  } else if (solid && styler == game::TileVisualStyler::Lux && has_glass_or_lux_face(look)) {
    _apply_lux_visual(tile, color, look);
  } else if (solid && styler == game::TileVisualStyler::Glass) {
    GlassArt::style_tile(tile, color);
  }
}

}  // namespace

void _apply_clay_visual(game::BoardTile& tile, engine::Color tint, const game::TileLook& look) {
  ClayArt::style_tile(tile, tint, look.butter, _pigment_shadow(look.middle, kReceiverShadowValue));
}

void _apply_lux_visual(game::BoardTile& tile, engine::Color tint, const game::TileLook& look) {
  // Relief leaves before the glass styling, so none of the steps below touch its tiles.
  if (look.lux == kReliefKind) {
    ReliefArt::style_tile(tile, tint);
    return;
  }
  GlassArt::style_tile(tile, tint);
  if (look.lux == kWaterKind) {
    // After the shared glass styling: the face widened and given the water tile material.
    WaterArt::style_tile(tile);
    return;
  }
  engine::TextureRect* face = tile.gradient_face();
  if (look.lux == 3) {
    // The neon tube's glow reaches beyond the cell.
    face->set_position({-kTubeReach, -kTubeReach});
    face->set_size(tile.face()->get_size() + engine::Vector2(2 * kTubeReach, 2 * kTubeReach));
  }
  std::shared_ptr<engine::ShaderMaterial> paint;
  // Two cases lead to the shared material: no paint installed, or an installed paint that returns
  // null for this cell.
  if (look.look_id == ChromeTheme::ID && chrome_face_paint()) paint = chrome_face_paint()(tile.board_index);
  // The remainder folds the variant onto eight choices, so variant 11 takes the material of
  // variant 3.
  if (!paint) paint = LuxArt::get_material(look.lux, false, false, tile.material_variant % 8);
  face->set_material(std::move(paint));
}

// Only the stored function is swapped. No tile is restyled here, so a new paint shows on tiles
// styled afterwards.
void set_chrome_face_paint(ChromeFacePaint paint) { chrome_face_paint() = std::move(paint); }

void install_look_tile_stylers() {
  game::set_tile_stylers({style_geometry, style_visual});
}

}  // namespace themes
