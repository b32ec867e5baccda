/*
 * Checks the shape of a tile as worked out from its solid flag, its neighbour bits and its look:
 * size, corner radii, outline, facets and face. Other tests cover the functions around it: the key
 * that tells shapes apart, the neighbour bits taken from a board mask or a piece, the material
 * variants and the choice of styler. The numbers build on a plain tile of 72 x 72 whose facets are
 * 7 wide.
 */
#include "game/tiles/tile_geometry.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace game {
namespace {

TileLook look_with_id(int id) {
  TileLook look;
  look.look_id = id;
  return look;
}

struct GeometryCase {
  const char* name;
  bool solid;
  int neighbors;
  int look_id;
  engine::Vector2 size;
  // Clockwise from the top left. A corner is rounded only if both sides that meet there are open.
  CornerRadii plate_radii;
  SideWidths outline;  // left, top, right, bottom
  // The bits left after the solid flag and the look have had their say; an empty tile given 15
  // ends with 0.
  int neighbors_in_effect;
};

TEST(TileGeometry, SizeRadiiAndOutlineFollowTheJoins) {
  // A join to the right or below lengthens the tile from 72 to 74, while one above or to the left
  // leaves the size alone. Joined sides lose their outline.
  const std::vector<GeometryCase> cases{
      {"right and bottom joined",
       true,
       NEIGHBOR_RIGHT | NEIGHBOR_DOWN,
       2,
       {74, 74},
       {5, 0, 0, 0},
       {1, 1, 0, 0},
       NEIGHBOR_RIGHT | NEIGHBOR_DOWN},
      {"no joins", true, 0, 2, {72, 72}, {5, 5, 5, 5}, {1, 1, 1, 1}, 0},
      {"joined up and left only",
       true,
       NEIGHBOR_UP | NEIGHBOR_LEFT,
       2,
       {72, 72},
       {0, 0, 5, 0},
       {0, 0, 1, 1},
       NEIGHBOR_UP | NEIGHBOR_LEFT},
      {"empty ignores bits", false, 15, 2, {72, 72}, {2, 2, 2, 2}, {1, 1, 1, 1}, 0},
      {"pencil never joins", true, 15, LOOK_ID_PENCIL, {72, 72}, {5, 5, 5, 5}, {1, 1, 1, 1}, 0},
      {"retro never joins", true, 15, LOOK_ID_RETRO, {72, 72}, {5, 5, 5, 5}, {1, 1, 1, 1}, 0},
      {"lumen never joins", true, 15, LOOK_ID_LUMEN, {72, 72}, {5, 5, 5, 5}, {1, 1, 1, 1}, 0},
      {"porzellan rounder open corners",
       true,
       NEIGHBOR_RIGHT,
       LOOK_ID_PORZELLAN,
       {74, 72},
       {8, 0, 0, 8},
       {1, 1, 0, 1},
       NEIGHBOR_RIGHT},
  };
  for (const GeometryCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TileGeometry g = tile_geometry(c.solid, c.neighbors, look_with_id(c.look_id));
    EXPECT_EQ(g.size, c.size);
    EXPECT_EQ(g.plate_radii, c.plate_radii);
    EXPECT_EQ(g.outline_border, c.outline);
    EXPECT_EQ(g.neighbors, c.neighbors_in_effect);
  }
}

TEST(TileGeometry, FacetsFaceAndGleamSpanTheTile) {
  const TileGeometry g = tile_geometry(true, NEIGHBOR_RIGHT, look_with_id(2));
  EXPECT_EQ(g.top[1], engine::Vector2(74, 0));
  EXPECT_EQ(g.right[2], engine::Vector2(67, 65));
  // The right join makes the tile 74 wide, so the face is 74 - 2 * 7 = 60 by 72 - 2 * 7 = 58.
  EXPECT_EQ(g.face, engine::Rect2(7, 7, 60, 58));
  EXPECT_EQ(g.gleam_to, engine::Vector2(66, 8));
  EXPECT_TRUE(g.clip);
  // Cut facets keep joined corners square and round open ones inside the plate.
  EXPECT_EQ(g.top_drawn.back(), engine::Vector2(7, 7));
  // The search compares exactly, so the joined corner has to stay at the very corner point.
  EXPECT_NE(std::find(g.top_drawn.begin(), g.top_drawn.end(), engine::Vector2(74, 0)),
            g.top_drawn.end());
  for (const engine::Vector2& p : g.left_drawn) {
    const engine::Vector2 from_centre = p - engine::Vector2(5, 5);
    // Only points in the 5 x 5 corner square belong to the arc. An uncut corner at (0, 0) would
    // lie 7.07 from the centre and fail.
    if (p.x < 5 && p.y < 5) {
      EXPECT_LE(from_centre.length(), 5.0f + 1e-4f);
    }
  }
  // Looks that draw their own face cover the whole tile and do not clip.
  const TileGeometry pencil = tile_geometry(true, 0, look_with_id(LOOK_ID_PENCIL));
  EXPECT_EQ(pencil.face, engine::Rect2(0, 0, 72, 72));
  EXPECT_FALSE(pencil.clip);
  // Porzellan keeps the plain outline radii and rounds its face.
  const TileGeometry porzellan = tile_geometry(true, 0, look_with_id(LOOK_ID_PORZELLAN));
  EXPECT_EQ(porzellan.outline_radii, (CornerRadii{5, 5, 5, 5}));
  // Three radii differ on this look: 8 for the plate, 5 for the outline and 6 for the face.
  EXPECT_EQ(porzellan.face_radius, 6.0f);
}

// Facets cut to the plate's rounded corners follow each arc within a tenth of a unit, in as few
// chords as that takes: every chord is a triangle or more on every tile drawn.
TEST(TileGeometry, CutFacetsFollowTheCornerArcsInFewChords) {
  struct Case {
    int look_id;
    float radius;
    std::size_t arc_points;  // per half corner, ends included
  };
  // Half a corner spans 45 degrees. At radius 5, two chords stray 5 * (1 - cos 11.25°) = 0.096
  // from the arc. At radius 8 two would stray 0.154, so it takes three, which stray 0.068.
  for (const Case& c : {Case{LOOK_ID_NEON, BLOCK_CORNER_RADIUS, 3},
                        Case{LOOK_ID_PORZELLAN, PORZELLAN_CORNER_RADIUS, 4}}) {
    SCOPED_TRACE(c.look_id);
    const TileGeometry g = tile_geometry(true, 0, look_with_id(c.look_id));
    const float r = c.radius;
    // Each arc's centre lies one radius in from both sides of the unjoined 72 x 72 tile.
    const engine::Vector2 centres[4] = {{r, r}, {72 - r, r}, {72 - r, 72 - r}, {r, 72 - r}};
    for (const std::vector<engine::Vector2>* facet :
         {&g.top_drawn, &g.right_drawn, &g.bottom_drawn, &g.left_drawn}) {
      // The two inner corners of the facet, then one run of arc points per outer corner.
      EXPECT_EQ(facet->size(), 2 + 2 * c.arc_points);
      for (std::size_t i = 0; i + 1 < facet->size(); ++i) {
        const engine::Vector2 a = (*facet)[i], b = (*facet)[i + 1];
        for (const engine::Vector2& centre : centres) {
          const float da = (a - centre).length(), db = (b - centre).length();
          // An edge counts as a chord only if both its ends lie on this centre's circle.
          if (std::fabs(da - r) > 1e-3f || std::fabs(db - r) > 1e-3f) continue;
          if ((a - b).length() > r) continue;  // two corners' arcs, not one chord
          // The middle of a chord is where it strays furthest from the arc, so testing that one
          // point covers the whole chord.
          EXPECT_GE(((a + b) * 0.5f - centre).length(), r - 0.1f);
        }
      }
    }
  }
}

TEST(TileGeometry, KeyTellsLooksWithDifferentShapesApart) {
  EXPECT_NE(tile_geometry_key(true, 0, look_with_id(LOOK_ID_NEON)),
            tile_geometry_key(true, 0, look_with_id(LOOK_ID_PORZELLAN)));
  // The key follows the shape and not the look id, so two looks with the same geometry share one.
  EXPECT_EQ(tile_geometry_key(true, 0, look_with_id(LOOK_ID_NEON)),
            tile_geometry_key(true, 0, look_with_id(2)));
  EXPECT_NE(tile_geometry_key(true, 0, look_with_id(2)),
            tile_geometry_key(false, 0, look_with_id(2)));
  // Neighbour bits on a look that never joins do not change its shape.
  EXPECT_EQ(tile_geometry_key(true, 15, look_with_id(LOOK_ID_RETRO)),
            tile_geometry_key(true, 0, look_with_id(LOOK_ID_RETRO)));
}

TEST(TileGeometry, BoardNeighboursStayInsideTheBoard) {
  struct Case {
    std::uint64_t mask;
    int index;
    int bits;
  };
  // Cells 7 and 8 are next to each other in the mask but lie in different rows, so neither may
  // join the other. Cell 63 finds 55 = 63 - 8 above it and 62 to its left. Index 64 is off the
  // board and gets no bits even from a full mask.
  const std::vector<Case> cases{
      {(1ull << 8), 7, 0},  // row wrap is no neighbour
      {(1ull << 15), 7, NEIGHBOR_DOWN},
      {(1ull << 7), 8, 0},
      {(1ull << 1) | (1ull << 8), 0, NEIGHBOR_RIGHT | NEIGHBOR_DOWN},
      {(1ull << 55) | (1ull << 62), 63, NEIGHBOR_UP | NEIGHBOR_LEFT},
      {~0ull, 27, 15},
      {~0ull, 64, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(board_neighbor_flags(c.mask, c.index), c.bits) << c.index;
  }
}

TEST(TileGeometry, PieceNeighboursComeFromTheSameShape) {
  // Cells are x first, then y growing downwards: (0, 1) lies below (0, 0), and (1, 1) is to the
  // right of (0, 1).
  const board::Shape ell{{0, 0}, {0, 1}, {1, 1}};
  EXPECT_EQ(piece_neighbor_flags(ell, {0, 0}), NEIGHBOR_DOWN);
  EXPECT_EQ(piece_neighbor_flags(ell, {0, 1}), NEIGHBOR_UP | NEIGHBOR_RIGHT);
  EXPECT_EQ(piece_neighbor_flags(ell, {1, 1}), NEIGHBOR_LEFT);
}

TEST(TileGeometry, MaterialVariantsOfTheFirstTiles) {
  // Tiles are numbered from 1, so tile n is compared with entry n - 1.
  const std::vector<int> expected{6, 4, 3, 1, 7, 6, 4, 2};
  for (int n = 1; n <= 8; ++n) EXPECT_EQ(tile_material_variant(n), expected[n - 1]) << n;
}

TEST(TileGeometry, StylerDispatchTakesTheFirstMatch) {
  TileLook clay = look_with_id(11);
  clay.clay = true;
  // With both flags set the answer must still be Clay, which pins the order of the checks.
  clay.plush = true;
  EXPECT_EQ(tile_geometry_styler_for(true, clay), TileGeometryStyler::Clay);
  TileLook toybox = look_with_id(-1);
  toybox.toybox = true;
  EXPECT_EQ(tile_geometry_styler_for(true, toybox), TileGeometryStyler::Toybox);
  // The toybox styler is for solid tiles only, whereas the lux look below gets Glass even when
  // empty.
  EXPECT_EQ(tile_geometry_styler_for(false, toybox), TileGeometryStyler::None);
  TileLook chrome = look_with_id(5);
  chrome.lux = 1;
  EXPECT_EQ(tile_geometry_styler_for(false, chrome), TileGeometryStyler::Glass);
}

}  // namespace
}  // namespace game
