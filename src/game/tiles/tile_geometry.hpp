#pragma once
// Pure geometry of one tile: size, corner radii, facets, face, outline and gleam for a solid
// or empty tile with its joins on the current look, plus the neighbour bits that decide joins.
// No drawing here, so tests and the look switch can reason about shapes without a renderer.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "board/shape.hpp"
#include "engine/core/math.hpp"
#include "game/tiles/tile_look.hpp"

namespace game {

inline constexpr int NEIGHBOR_UP = 1;
inline constexpr int NEIGHBOR_RIGHT = 2;
inline constexpr int NEIGHBOR_DOWN = 4;
inline constexpr int NEIGHBOR_LEFT = 8;

inline constexpr float TILE_CELL_SIZE = 72.0f;
inline constexpr float TILE_GAP = 2.0f;
inline constexpr float BLOCK_INTERNAL_GAP = 0.0f;
inline constexpr float BLOCK_BRIDGE = TILE_GAP - BLOCK_INTERNAL_GAP;
inline constexpr float BLOCK_CORNER_RADIUS = 5.0f;
inline constexpr float BACKGROUND_CORNER_RADIUS = 2.0f;
inline constexpr float BLOCK_FACE_CORNER_RADIUS = 0.0f;
inline constexpr float BLOCK_BEVEL_INSET = 7.0f;
inline constexpr float BLOCK_OUTLINE_WIDTH = 1.0f;
// Porzellan's softer solid blocks.
inline constexpr float PORZELLAN_CORNER_RADIUS = 8.0f;
inline constexpr float PORZELLAN_FACE_RADIUS = 6.0f;

// Corner order top-left, top-right, bottom-right, bottom-left; side order left, top, right,
// bottom (the engine's StyleBoxFlat order).
using CornerRadii = std::array<float, 4>;
using SideWidths = std::array<float, 4>;
using Facet = std::array<engine::Vector2, 4>;

struct TileGeometry {
  int key = 0;
  int neighbors = 0;  // joins in effect (0 for empty tiles and looks that never join)
  engine::Vector2 size{TILE_CELL_SIZE, TILE_CELL_SIZE};
  CornerRadii plate_radii{};
  bool clip = false;  // clip sub-parts to the tile's rounded outline
  Facet top{}, right{}, bottom{}, left{};
  // The facets cut to the plate's rounded corners: what a clipped tile shows, for drawing the
  // facets without a clip where the plate must reach beyond the tile (the Neon glow).
  std::vector<engine::Vector2> top_drawn, right_drawn, bottom_drawn, left_drawn;
  engine::Vector2 gleam_from, gleam_to;
  engine::Rect2 face;
  float face_radius = BLOCK_FACE_CORNER_RADIUS;
  CornerRadii outline_radii{};
  SideWidths outline_border{};
};

// Which look styler shapes a tile after the common work (first match of the look's flags).
enum class TileGeometryStyler { None, Clay, Plush, Toybox, Glass };
TileGeometryStyler tile_geometry_styler_for(bool solid, const TileLook& look);

// The neighbour bits actually used: none on looks that never join, none for empty tiles.
int effective_neighbors(bool solid, int neighbors, const TileLook& look);
// Cache key of everything that changes a tile's shape; equal keys mean equal geometry.
int tile_geometry_key(bool solid, int neighbors, const TileLook& look);
TileGeometry tile_geometry(bool solid, int neighbors, const TileLook& look);

// Bits of the occupied orthogonal neighbours of board cell `index` (row * 8 + column).
int board_neighbor_flags(std::uint64_t occupied_mask, int index);
// Bits of the cells of `shape` next to `point` (y grows downwards).
int piece_neighbor_flags(std::span<const board::Cell> shape, board::Cell point);
// Board tiles never join on the clay look.
constexpr int clay_neighbor_flags(int /*index*/) {
  return 0;
}

// Material variant 0..7 of the tile with process-wide serial `serial` (first tile 1).
int tile_material_variant(std::int64_t serial);

}  // namespace game
