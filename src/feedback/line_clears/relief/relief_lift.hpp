#pragma once
// The relief clear's lifted tiles: small white and orange tiles lift off around the embossed
// word, turn over twice and settle away, one per cleared line, staggered; from seven lines on a
// second, weaker wave follows. The tables, the palette, and each tile's pose at an age. Pure:
// everything follows from tier and age, nothing is stored per tile.

#include <array>
#include <vector>

#include "engine/core/math.hpp"

namespace line_clears::relief {

using engine::Color;
using engine::Vector2;

inline constexpr Color FACE = Color::hex_rgb(0xFFFCF2);
inline constexpr Color PORCELAIN = Color::hex_rgb(0xEAE1D3);
inline constexpr std::array<Color, 3> TILE = {Color::hex_rgb(0xF8F6EF), Color::hex_rgb(0xED7F36),
                                              Color::hex_rgb(0xF5BC6F)};
inline constexpr std::array<std::uint32_t, 8> ORANGES = {0xF3974F, 0xEC7A34, 0xF09546, 0xDE642B,
                                                         0xED8A26, 0xDC5E26, 0xE8741C, 0xD95020};
inline constexpr std::array<double, 8> OFFSETS = {0.15, 0.13, 0.103, 0.091, 0.077, 0.069, 0.053, 0.043};
// The second wave's slots, its delay and its strength.
inline constexpr Vector2 SECOND_WAVE_SCALE{0.76f, 1.08f};
inline constexpr double SECOND_WAVE_DELAY = 0.58;
inline constexpr float SECOND_WAVE_FADE = 0.79f;

// Around the word: x in caption edges, y in a vertical reach (negative above the word).
const std::vector<Vector2>& slots(int tier);
Color orange(int tier);
// Face, the orange, the orange darkened by 0.19 and 0.40, the dark brown, porcelain.
std::vector<Color> relief_palette(int tier);

// One call of the tile drawing.
struct LiftCall {
  int index = 0;
  Vector2 slot;
  double elapsed = 0.0;
  float fade = 1.0f;
};
// Every tile to draw at `time` (age less the word time), with the effect's exit fade.
std::vector<LiftCall> lift_calls(int tier, double time, float exit);

struct LiftedTile {
  bool visible = false;
  Vector2 centre;  // relative to the title's position
  float width = 0.0f;
  float height = 0.0f;
  float roll = 0.0f;
  float presence = 0.0f;
  Color face;
};
LiftedTile lifted_tile(int tier, const LiftCall& call, float caption_edge);

// A lifted tile's soft shadow, down and right of it: the soft spot's centre and size.
struct LiftShadow {
  Vector2 centre;
  Vector2 size;
};
LiftShadow lifted_shadow(const LiftedTile& tile);
// The rectangle the shadow covers, and a bound of the tile's two faces with room for their
// antialiased edges, in the tile's own units.
engine::Rect2 lifted_shadow_rect(const LiftedTile& tile);
engine::Rect2 lifted_body_bound(const LiftedTile& tile);

// One part of a lifted tile to draw: its shadow (the glow texture) or its faces (flat colour).
struct LiftPart {
  int tile = 0;
  bool shadow = false;
  bool operator==(const LiftPart&) const = default;
};
// The order the tiles' parts are drawn in: each tile's shadow, then its faces, tile after tile,
// with every part moved as far forward as it can go past parts it does not overlap, so that
// the shadows and the faces gather into few runs (a switch between the glow and flat colour is
// one more draw call) and every pixel still sees its parts in the original order.
std::vector<LiftPart> lift_draw_order(const std::vector<LiftedTile>& tiles);

}  // namespace line_clears::relief
