#pragma once
// Pure colour rules of one tile: the bevelled block of a solid tile and the plate of an empty
// one, with the Neon glow and the softer Porzellan re-shade.

#include "engine/core/math.hpp"
#include "game/tiles/tile_look.hpp"

namespace game {

inline constexpr float BLOCK_BASE_DARKEN = 0.30f;
inline constexpr float BLOCK_TOP_LIGHTEN = 0.31f;
inline constexpr float BLOCK_LEFT_LIGHTEN = 0.13f;
inline constexpr float BLOCK_RIGHT_DARKEN = 0.18f;
inline constexpr float BLOCK_BOTTOM_DARKEN = 0.28f;
inline constexpr float BLOCK_FACE_LIGHTEN = 0.085f;
inline constexpr float FACE_GRADIENT_BOTTOM = 0.92f;
inline constexpr float EMPTY_BORDER_DARKEN = 0.045f;
inline constexpr engine::Color GLEAM_COLOR{1, 1, 1, 0.65f};
inline constexpr float GLEAM_WIDTH = 2.0f;

struct TileShades {
  bool solid = false;
  engine::Color plate;         // base plate fill
  engine::Color plate_border;  // empty tiles: 1-unit border (alpha 0 when none)
  float plate_border_width = 0;
  engine::Color plate_shadow{0, 0, 0, 0};  // Neon glow
  float plate_shadow_size = 0;
  engine::Color top, right, bottom, left;
  engine::Color face;  // face and the face gradient's tint
  engine::Color outline;
  engine::Color gleam = GLEAM_COLOR;
};

// Which look styler paints a tile after the common work (first match).
enum class TileVisualStyler {
  None,
  Lumen,
  Pencil,
  Ceramic,
  Butter,
  Clay,
  Plush,
  Toybox,
  Retro,
  Lux,
  Glass
};
TileVisualStyler tile_visual_styler_for(bool solid, const TileLook& look);

TileShades tile_shades(engine::Color color, bool solid, const TileLook& look);

}  // namespace game
