#include "game/tiles/tile_geometry.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/geometry.hpp"

namespace game {

namespace {

// Porzellan's rounder solid blocks change the shape, so they need a key term of their own.
constexpr int PORZELLAN_KEY_TERM = 1048576;

bool draws_own_edge(const TileLook& look) {
  return look.toybox || look.is_retro() || look.is_lumen() || look.plush || look.glass ||
         look.lux > 0 || look.is_ceramic() || look.is_pencil();
}

// How far a facet's corner chord may stray from the true arc, in tile units: a tenth of a pixel
// at the board's scale, still well under a quarter on a ghost grown by half.
constexpr float FACET_ARC_SAGITTA = 0.1f;

// Arc of a rounded corner from angle `from` to `to` (degrees, screen space, y down), in as
// few chords as keep that bound: every chord costs the rasteriser a triangle or more on every
// tile drawn.
void append_arc(std::vector<engine::Vector2>& out, engine::Vector2 centre, float radius, float from,
                float to) {
  const int chords = engine::arc_chords_for(radius, std::fabs(to - from), FACET_ARC_SAGITTA);
  constexpr float DEGREES = 3.14159265358979f / 180.0f;
  for (int k = 0; k <= chords; ++k) {
    const float angle = (from + (to - from) * static_cast<float>(k) / chords) * DEGREES;
    out.push_back(centre + engine::Vector2(std::cos(angle), std::sin(angle)) * radius);
  }
}

struct CornerCut {
  int vertex;  // facet vertex at the tile corner
  int corner;  // CORNER order: top-left, top-right, bottom-right, bottom-left
  float from, to;
};

// Each facet owns the half of a corner's arc on its side of the 45-degree mitre.
std::vector<engine::Vector2> cut_facet(const Facet& facet, const CornerRadii& radii,
                                       engine::Vector2 size, std::array<CornerCut, 2> cuts) {
  const float w = size.x, h = size.y;
  std::vector<engine::Vector2> out;
  for (int v = 0; v < 4; ++v) {
    const CornerCut* cut = nullptr;
    for (const CornerCut& c : cuts) {
      if (c.vertex == v && radii[static_cast<std::size_t>(c.corner)] > 0) cut = &c;
    }
    if (!cut) {
      out.push_back(facet[static_cast<std::size_t>(v)]);
      continue;
    }
    const float r = radii[static_cast<std::size_t>(cut->corner)];
    const std::array<engine::Vector2, 4> centres{engine::Vector2(r, r), engine::Vector2(w - r, r),
                                                 engine::Vector2(w - r, h - r),
                                                 engine::Vector2(r, h - r)};
    append_arc(out, centres[static_cast<std::size_t>(cut->corner)], r, cut->from, cut->to);
  }
  return out;
}

}  // namespace

TileGeometryStyler tile_geometry_styler_for(bool solid, const TileLook& look) {
  if (look.clay || look.butter) return TileGeometryStyler::Clay;
  if (look.plush) return TileGeometryStyler::Plush;
  if (solid && look.toybox) return TileGeometryStyler::Toybox;
  if (look.glass || look.lux > 0) return TileGeometryStyler::Glass;
  return TileGeometryStyler::None;
}

int effective_neighbors(bool solid, int neighbors, const TileLook& look) {
  if (!solid || look.never_joins()) return 0;
  return neighbors & (NEIGHBOR_UP | NEIGHBOR_RIGHT | NEIGHBOR_DOWN | NEIGHBOR_LEFT);
}

int tile_geometry_key(bool solid, int neighbors, const TileLook& look) {
  int key = solid ? effective_neighbors(true, neighbors, look) : -1;
  if (look.toybox) key += 131072;
  if (look.is_pencil()) key += 65536;
  if (look.plush) key += 256;
  if (look.is_ceramic()) key += 32768;
  if (look.glass) key += 512;
  key += 1024 * std::clamp(look.lux, 0, 6);
  if (look.clay || look.butter) key += 16384;
  if (look.is_retro()) key += 262144;
  if (look.is_lumen()) key += 524288;
  if (look.is_porzellan()) key += PORZELLAN_KEY_TERM;
  return key;
}

TileGeometry tile_geometry(bool solid, int neighbors, const TileLook& look) {
  TileGeometry g;
  g.key = tile_geometry_key(solid, neighbors, look);
  g.neighbors = effective_neighbors(solid, neighbors, look);
  const bool up = (g.neighbors & NEIGHBOR_UP) != 0;
  const bool right = (g.neighbors & NEIGHBOR_RIGHT) != 0;
  const bool down = (g.neighbors & NEIGHBOR_DOWN) != 0;
  const bool left = (g.neighbors & NEIGHBOR_LEFT) != 0;

  // A tile grows only right and down; its upper and left neighbours reach over to meet it.
  const float w = TILE_CELL_SIZE + (right ? BLOCK_BRIDGE : 0.0f);
  const float h = TILE_CELL_SIZE + (down ? BLOCK_BRIDGE : 0.0f);
  g.size = {w, h};

  if (solid) {
    const float r = look.is_porzellan() ? PORZELLAN_CORNER_RADIUS : BLOCK_CORNER_RADIUS;
    const float open = BLOCK_CORNER_RADIUS;
    g.plate_radii = {(!up && !left) ? r : 0.0f, (!up && !right) ? r : 0.0f,
                     (!down && !right) ? r : 0.0f, (!down && !left) ? r : 0.0f};
    g.outline_radii = {(!up && !left) ? open : 0.0f, (!up && !right) ? open : 0.0f,
                       (!down && !right) ? open : 0.0f, (!down && !left) ? open : 0.0f};
    g.clip = !draws_own_edge(look);
  } else {
    g.plate_radii.fill(BACKGROUND_CORNER_RADIUS);
    g.outline_radii.fill(BACKGROUND_CORNER_RADIUS);
    g.clip = false;
  }

  const float i = BLOCK_BEVEL_INSET;
  g.top = {{{0, 0}, {w, 0}, {w - i, i}, {i, i}}};
  g.right = {{{w, 0}, {w, h}, {w - i, h - i}, {w - i, i}}};
  g.bottom = {{{0, h}, {w, h}, {w - i, h - i}, {i, h - i}}};
  g.left = {{{0, 0}, {i, i}, {i, h - i}, {0, h}}};
  g.gleam_from = {8, 8};
  g.gleam_to = {w - 8, 8};
  if (look.never_joins()) {
    g.face = {0, 0, w, h};
  } else {
    g.face = {i, i, w - 2 * i, h - 2 * i};
  }
  g.face_radius = (solid && look.is_porzellan()) ? PORZELLAN_FACE_RADIUS : BLOCK_FACE_CORNER_RADIUS;

  const CornerRadii& r = g.plate_radii;
  g.top_drawn = cut_facet(g.top, r, g.size, {{{0, 0, 225, 270}, {1, 1, 270, 315}}});
  g.right_drawn = cut_facet(g.right, r, g.size, {{{0, 1, 315, 360}, {1, 2, 0, 45}}});
  g.bottom_drawn = cut_facet(g.bottom, r, g.size, {{{0, 3, 135, 90}, {1, 2, 90, 45}}});
  g.left_drawn = cut_facet(g.left, r, g.size, {{{0, 0, 180, 225}, {3, 3, 135, 180}}});

  const float o = BLOCK_OUTLINE_WIDTH;
  g.outline_border = {left ? 0.0f : o, up ? 0.0f : o, right ? 0.0f : o, down ? 0.0f : o};
  return g;
}

int board_neighbor_flags(std::uint64_t occupied_mask, int index) {
  if (index < 0 || index >= 64) return 0;
  const int column = index % 8;
  const int row = index / 8;
  auto occupied = [occupied_mask](int i) { return ((occupied_mask >> i) & 1u) != 0; };
  int bits = 0;
  if (row > 0 && occupied(index - 8)) bits |= NEIGHBOR_UP;
  if (column < 7 && occupied(index + 1)) bits |= NEIGHBOR_RIGHT;
  if (row < 7 && occupied(index + 8)) bits |= NEIGHBOR_DOWN;
  if (column > 0 && occupied(index - 1)) bits |= NEIGHBOR_LEFT;
  return bits;
}

int piece_neighbor_flags(std::span<const board::Cell> shape, board::Cell point) {
  auto has = [shape](int x, int y) {
    return std::any_of(shape.begin(), shape.end(),
                       [x, y](const board::Cell& c) { return c.x == x && c.y == y; });
  };
  int bits = 0;
  if (has(point.x, point.y - 1)) bits |= NEIGHBOR_UP;
  if (has(point.x + 1, point.y)) bits |= NEIGHBOR_RIGHT;
  if (has(point.x, point.y + 1)) bits |= NEIGHBOR_DOWN;
  if (has(point.x - 1, point.y)) bits |= NEIGHBOR_LEFT;
  return bits;
}

int tile_material_variant(std::int64_t serial) {
  const std::int64_t mixed = serial * 1103515245LL + 12345LL;
  return static_cast<int>(((mixed >> 16) % 8 + 8) % 8);
}

}  // namespace game
