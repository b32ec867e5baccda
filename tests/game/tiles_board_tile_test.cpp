/*
 * Checks how a board tile is built, shaded and rebuilt, on looks taken from the catalogue. A tile
 * starts in make_square and is changed later by set_square_geometry for its shape and
 * set_square_visual for its colours. Both leave the tile alone when called again with the same
 * inputs, which they can tell from marks kept on the tile, so changes made by others in between
 * survive. The last test installs stylers that are not tied to one tile and has to remove them
 * again.
 */
#include "game/tiles/board_tile.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "themes/catalog/theme_catalog.hpp"
#include "themes/shared/tile_render_color.hpp"

namespace game {
namespace {

const engine::Color BLUE = engine::Color::hex_rgb(0x3A7BD5);

// The id must be a valid index into the catalogue; nothing here checks it. It is passed on as
// well, because the look's variants depend on it.
TileLook catalog_look(int id) {
  return TileLook::from(themes::BOARD_LOOKS[static_cast<std::size_t>(id)], id);
}

// Compares approximately, since the shades are the result of float arithmetic, and prints the
// actual channels on failure.
void expect_color(engine::Color actual, engine::Color expected) {
  EXPECT_TRUE(actual.is_equal_approx(expected))
      << actual.r << "," << actual.g << "," << actual.b << "," << actual.a;
}

TEST(BoardTile, SubPartsCarryTheirNamesInDrawingOrder) {
  auto tile = make_square(BLUE, true, catalog_look(2));
  std::vector<std::string> names;
  // Child order is drawing order: the face covers the bevels, and the outline and gleam lie over
  // the face. A reordering changes the picture even when every part is still there.
  for (engine::Node* child : tile->get_children()) names.push_back(child->get_name());
  EXPECT_EQ(names, (std::vector<std::string>{"TopBevel", "RightBevel", "BottomBevel", "LeftBevel",
                                             "Face", "Outline", "Gleam"}));
  ASSERT_EQ(tile->face()->get_child_count(), 1);
  EXPECT_EQ(tile->face()->get_child(0)->get_name(), "GradientFace");
  EXPECT_EQ(tile->gradient_face()->get_texture(), face_gradient_texture());
  EXPECT_EQ(tile->get_mouse_filter(), engine::MouseFilter::Ignore);
}

// Neighbouring facets meet on a diagonal: a soft edge along either would leave a seam there.
TEST(BoardTile, BevelFacetsDrawHardEdgedPolygons) {
  auto tile = make_square(BLUE, true, catalog_look(2));
  for (const char* name : {"TopBevel", "RightBevel", "BottomBevel", "LeftBevel"}) {
    auto* facet = dynamic_cast<engine::CanvasItem*>(tile->find_child(name));
    ASSERT_NE(facet, nullptr) << name;
    // No frame is drawn in this test, so the commands have to be recorded by hand before they are
    // read.
    facet->update_draw_commands();
    int polygons = 0;
    for (const engine::DrawCommand& c : facet->draw_commands()) {
      const auto* polygon = std::get_if<engine::PolygonCommand>(&c.body);
      if (polygon == nullptr) continue;
      ++polygons;
      EXPECT_FALSE(polygon->antialiased) << name;
    }
    // Without this count, a facet that draws no polygon at all would pass the loop above
    // unchecked.
    EXPECT_EQ(polygons, 1) << name;
  }
}

// The facets are shaded as if lit from the top left: top is lightened by 0.31 and left by 0.13,
// while right is darkened by 0.18 and bottom by 0.28. The face and its gradient must carry the
// same tint.
TEST(BoardTile, SolidTileIsShadedFromItsColour) {
  auto tile = make_square(BLUE, true, catalog_look(2));
  expect_color(tile->plate_style().bg_color, BLUE.darkened(0.30f));
  expect_color(tile->top_bevel()->color(), BLUE.lightened(0.31f));
  expect_color(tile->left_bevel()->color(), BLUE.lightened(0.13f));
  expect_color(tile->right_bevel()->color(), BLUE.darkened(0.18f));
  expect_color(tile->bottom_bevel()->color(), BLUE.darkened(0.28f));
  expect_color(tile->face_style().bg_color, BLUE.lightened(0.085f));
  expect_color(tile->gradient_face()->get_self_modulate(), BLUE.lightened(0.085f));
  expect_color(tile->outline_style().border_color, BLUE.darkened(0.28f));
  expect_color(tile->gleam()->color(), {1, 1, 1, 0.65f});
  EXPECT_EQ(tile->gleam()->width(), 2.0f);
}

TEST(BoardTile, LookVariantsChangeTheShading) {
  auto neon = make_square(BLUE, true, catalog_look(LOOK_ID_NEON));
  EXPECT_EQ(neon->plate_style().shadow_size, 8.0f);
  expect_color(neon->plate_style().shadow_color, BLUE.with_alpha(0.24f));
  expect_color(neon->gleam()->color(), BLUE.lightened(0.7f).with_alpha(0.70f));
  // The glow reaches beyond the tile, so Neon cuts its facets instead of clipping.
  EXPECT_EQ(neon->get_clip_children(), engine::ClipChildren::Off);
  EXPECT_EQ(make_square(BLUE, true, catalog_look(2))->get_clip_children(),
            engine::ClipChildren::RoundedRect);

  auto porzellan = make_square(BLUE, true, catalog_look(LOOK_ID_PORZELLAN));
  // Porzellan is shaded more softly than look 2 above: the plate is darkened by 0.10 instead of
  // 0.30 and the outline by 0.18 instead of 0.28, while the top bevel stays the same.
  expect_color(porzellan->plate_style().bg_color, BLUE.darkened(0.10f));
  expect_color(porzellan->outline_style().border_color, BLUE.darkened(0.18f));
  expect_color(porzellan->top_bevel()->color(), BLUE.lightened(0.31f));

  // Glass and lux looks show no empty plate at all.
  auto opal_empty = make_square(BLUE, false, catalog_look(4));
  EXPECT_EQ(opal_empty->plate_style().bg_color.a, 0.0f);
  EXPECT_EQ(opal_empty->plate_style().border_width[0], 0.0f);
}

TEST(BoardTile, EmptyAndSolidSwitchTheSubParts) {
  const TileLook look = catalog_look(2);
  auto tile = make_square(BLUE, false, look);
  EXPECT_FALSE(tile->face()->is_visible());
  EXPECT_FALSE(tile->gleam()->is_visible());
  // An empty plate shows the given colour unchanged, where a solid one darkens it by 0.30.
  expect_color(tile->plate_style().bg_color, BLUE);
  expect_color(tile->plate_style().border_color, BLUE.darkened(0.045f));
  EXPECT_EQ(tile->plate_style().corner_radius, (CornerRadii{2, 2, 2, 2}));

  set_square_geometry(*tile, true, NEIGHBOR_DOWN, look);
  set_square_visual(*tile, BLUE, true, look);
  for (engine::CanvasItem* part : std::initializer_list<engine::CanvasItem*>{
           tile->top_bevel(), tile->face(), tile->outline(), tile->gleam()}) {
    EXPECT_TRUE(part->is_visible());
  }
  // With a neighbour below, the tile is 74 high against 72 wide, so it reaches 2 further down.
  EXPECT_EQ(tile->get_size(), engine::Vector2(72, 74));
  EXPECT_EQ(tile->neighbors, NEIGHBOR_DOWN);

  // The way back matters too: parts shown for the solid tile must be hidden again and the
  // neighbour mask cleared.
  set_square_geometry(*tile, false, 0, look);
  set_square_visual(*tile, BLUE, false, look);
  EXPECT_FALSE(tile->top_bevel()->is_visible());
  EXPECT_FALSE(tile->outline()->is_visible());
  EXPECT_EQ(tile->neighbors, 0);
}

TEST(BoardTile, SameInputsTwiceChangeNothing) {
  const TileLook look = catalog_look(2);
  auto tile = make_square(BLUE, true, look);
  // A styler's change survives a repeated call with the same inputs.
  tile->top_bevel()->set_color({0, 1, 0, 1});
  tile->face()->set_size({10, 10});
  // make_square has already applied these inputs, solid and without neighbours, so neither call
  // may touch the bevel's green or the face's 10 by 10 size.
  set_square_geometry(*tile, true, 0, look);
  set_square_visual(*tile, BLUE, true, look);
  EXPECT_EQ(tile->top_bevel()->color(), engine::Color(0, 1, 0, 1));
  EXPECT_EQ(tile->face()->get_size(), engine::Vector2(10, 10));
  // Removing the geometry mark forces a rebuild.
  tile->geometry_key.reset();
  set_square_geometry(*tile, true, 0, look);
  // The rebuild has replaced the 10 by 10 set by hand with the size that belongs to the geometry.
  EXPECT_EQ(tile->face()->get_size(), engine::Vector2(58, 58));
  // A look switch whose shape differs re-shapes the tile.
  set_square_geometry(*tile, true, 0, catalog_look(LOOK_ID_PORZELLAN));
  EXPECT_EQ(tile->plate_style().corner_radius, (CornerRadii{8, 8, 8, 8}));
}

TEST(BoardTile, ReliefAccentTilesTakeTheOrangeInk) {
  const TileLook relief = catalog_look(10);
  // The last argument decides the accent: 0.01 gives an accent tile and 0.5 a plain one.
  auto accent = make_square(BLUE, true, relief, 0.01f);
  auto plain = make_square(BLUE, true, relief, 0.5f);
  EXPECT_TRUE(accent->relief_accent);
  EXPECT_FALSE(plain->relief_accent);
  // The visual mark holds the colour after the accent has replaced it, not the colour passed in.
  expect_color(accent->visual_key->visual_color, themes::relief_accent_color(BLUE));
  expect_color(plain->visual_key->visual_color, BLUE);
}

TEST(BoardTile, HandedOverMarksRebuildTheCellAtItsNextColouringOnlyOnAClayLook) {
  struct Case {
    int look_id;
    bool rebuilt;
  };
  for (const Case c : {Case{themes::CLAY_THEME, true}, Case{2, false}}) {
    SCOPED_TRACE(c.look_id);
    const TileLook look = catalog_look(c.look_id);
    // The same material variant, so only the seed tells the two apart.
    auto cell = make_square(BLUE, true, look);
    auto square = make_square(BLUE, true, look);
    square->material_variant = cell->material_variant;
    square->relief_accent = true;
    // Picks a seed that surely differs from the cell's: 18 if the cell has 17, otherwise 17. Equal
    // seeds would make the handover invisible.
    square->clay_seed = cell->clay_seed == 17 ? 18 : 17;
    const int seed = square->clay_seed;
    // Green marks the cell as it stands; a rebuild would paint over it.
    cell->top_bevel()->set_color({0, 1, 0, 1});
    std::vector<int> styled_seeds;
    // Installed only after both tiles are made, so their first styling is not recorded. The
    // pointer comparison keeps the list to the cell's own calls.
    set_tile_stylers(
        {{}, [&](BoardTile& tile, engine::Color, bool, TileVisualStyler, const TileLook&) {
           if (&tile == cell.get()) styled_seeds.push_back(tile.clay_seed);
         }});
    // The marks are handed over on both looks; what differs is whether the next colouring acts on
    // them.
    transfer_material_variant(*square, *cell, look);
    EXPECT_EQ(cell->material_variant, square->material_variant);
    EXPECT_TRUE(cell->relief_accent);
    EXPECT_EQ(cell->clay_seed, seed);
    // The same colour and solidity as before: only the clay look builds the cell again.
    set_square_visual(*cell, BLUE, true, look);
    // The styler holds references to this pass's cell and list, so it must be removed before they
    // go out of scope.
    set_tile_stylers({});
    if (c.rebuilt) {
      // One entry means the cell was styled once, and already with the seed it was handed.
      EXPECT_EQ(styled_seeds, std::vector<int>{seed});
    } else {
      EXPECT_TRUE(styled_seeds.empty());
      EXPECT_EQ(cell->top_bevel()->color(), engine::Color(0, 1, 0, 1));
    }
  }
}

}  // namespace
}  // namespace game
