// The Lumen materials and tile styling on real tiles (no GPU needed).
#include <gtest/gtest.h>

#include "game/tiles/board_tile.hpp"
#include "themes/lumen/materials/lumen_art.hpp"
#include "themes/stage/look_tile_stylers.hpp"

namespace {

using themes::Color;
using themes::LumenArt;
using themes::LumenTheme;

game::TileLook lumen_look() {
  return game::TileLook::from(LumenTheme::LOOK, LumenTheme::ID);
}

TEST(LumenMaterials, EachAccessorKeepsOneMaterialAndTheFirstDryCallMakesBoth) {
  // The materials are kept for the whole process, so this holds only while nothing has asked for a
  // dry one. The tile test below does, which is why this test has to run before it.
  EXPECT_FALSE(LumenArt::has_dry_materials());
  const auto dry_matte = LumenArt::dry_material(false);
  EXPECT_TRUE(LumenArt::has_dry_materials());
  const auto dry_lamp = LumenArt::dry_material(true);
  ASSERT_NE(dry_matte, nullptr);
  ASSERT_NE(dry_lamp, nullptr);
  EXPECT_NE(dry_matte, dry_lamp);
  EXPECT_EQ(LumenArt::dry_material(false), dry_matte);
  EXPECT_EQ(LumenArt::dry_material(true), dry_lamp);
  // The dry pair shares the shaders of the board pair but never its values.
  EXPECT_NE(dry_matte, LumenArt::matte_material());
  // One shader with two sets of values: parameters written into the board's material leave the
  // tray's dry one as it was.
  EXPECT_EQ(dry_matte->get_shader(), LumenArt::matte_material()->get_shader());
  EXPECT_NE(dry_lamp, LumenArt::lamp_material());
  using Accessor = const std::shared_ptr<engine::ShaderMaterial>& (*)();
  for (Accessor accessor :
       {&LumenArt::matte_material, &LumenArt::lamp_material, &LumenArt::floor_material,
        &LumenArt::background_material, &LumenArt::heart_material,
        &LumenArt::lettering_material}) {
    const auto first = accessor();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->get_shader()->is_valid()) << first->get_shader()->name();
    // Holds only while no test in this process has written into the shared materials; a test that
    // needs values should make a material of its own from the shader.
    EXPECT_TRUE(first->parameters().empty());
    EXPECT_EQ(accessor(), first);
  }
  EXPECT_TRUE(LumenArt::home_background_shader()->is_valid());
}

TEST(LumenMaterials, StyledTilesWearTheirMaterialAndTheEncodedFace) {
  themes::install_look_tile_stylers();
  const game::TileLook look = lumen_look();
  struct Case {
    const char* what;
    Color tint;
    bool on_board;
    std::shared_ptr<engine::ShaderMaterial> paint;
    Color face;
  };
  const Color dim = LumenTheme::DIM_LAMP_TINT;
  // The expected face is data for the shader, not the colour seen: red carries the tint's own red
  // (0.52 for the dim lamp, 1 for white) and green is 1 in every row. The tint picks lamp or
  // matte, and being on the board or not picks the board's material or the dry one.
  const Case cases[] = {
      {"dim lamp on the board", dim, true, LumenArt::lamp_material(), {0.52f, 1, 0, 1}},
      {"dim lamp in the tray", dim, false, LumenArt::dry_material(true), {0.52f, 1, 0, 1}},
      {"white lamp on the board", {1, 1, 1, 1}, true, LumenArt::lamp_material(), {1, 1, 0, 1}},
      {"dark block on the board", LumenTheme::LOOK.palette[1], true, LumenArt::matte_material(),
       {LumenTheme::LOOK.palette[1].r, 1, 0, 1}},
      {"dark block in the tray", LumenTheme::LOOK.palette[0], false,
       LumenArt::dry_material(false), {LumenTheme::LOOK.palette[0].r, 1, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto tile = game::make_square(c.tint, true, look);
    if (c.on_board) tile->board_index = 12;
    // make_square ran before the tile had its board index, so the tile is styled a second time,
    // with its key cleared so that the first styling cannot stand in for it.
    tile->visual_key.reset();
    game::set_square_visual(*tile, c.tint, true, look);
    engine::TextureRect* face = tile->gradient_face();
    EXPECT_EQ(face->get_material(), c.paint);
    EXPECT_EQ(face->get_self_modulate(), c.face);
    EXPECT_EQ(face->get_light_mask(), std::uint32_t(LumenTheme::RECEIVER_MASK));
    EXPECT_TRUE(face->is_visible());
    EXPECT_TRUE(tile->face()->is_visible());
    // The tile's own fill, plate and shadow must add nothing, and the parts listed below are
    // hidden, which leaves the gradient face and its material to draw the block.
    EXPECT_EQ(tile->face_style().bg_color.a, 0.0f);
    EXPECT_EQ(tile->plate_style().bg_color.a, 0.0f);
    EXPECT_EQ(tile->plate_style().shadow_size, 0);
    // The parts are cast to their common base because a braced list in a range-for needs one
    // element type.
    for (engine::CanvasItem* part :
         {static_cast<engine::CanvasItem*>(tile->top_bevel()), static_cast<engine::CanvasItem*>(tile->right_bevel()),
          static_cast<engine::CanvasItem*>(tile->bottom_bevel()), static_cast<engine::CanvasItem*>(tile->left_bevel()),
          static_cast<engine::CanvasItem*>(tile->outline()), static_cast<engine::CanvasItem*>(tile->gleam())}) {
      EXPECT_FALSE(part->is_visible());
    }
  }
}

TEST(LumenMaterials, AnEmptyCellShowsTheFloorInTheEmptyColour) {
  themes::install_look_tile_stylers();
  const game::TileLook look = lumen_look();
  const Color empty = LumenTheme::LOOK.empty;
  auto tile = game::make_square(empty, false, look);
  tile->board_index = 3;
  tile->visual_key.reset();
  game::set_square_visual(*tile, empty, false, look);
  EXPECT_EQ(tile->gradient_face()->get_material(), LumenArt::floor_material());
  // Unlike a block, an empty cell hands its colour over as it is, without encoding; the floor
  // material takes the plain empty colour.
  EXPECT_EQ(tile->gradient_face()->get_self_modulate(), empty);
  EXPECT_TRUE(tile->gradient_face()->is_visible());
  EXPECT_TRUE(tile->face()->is_visible());
  EXPECT_FALSE(tile->gleam()->is_visible());
  EXPECT_FALSE(tile->outline()->is_visible());
}

}  // namespace
