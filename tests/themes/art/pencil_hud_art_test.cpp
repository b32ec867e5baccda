// The pencil look's drawn interface art: panels share a texture per colour pair (alpha
// included), the home and result art loads each file once and keeps both styles, the result
// art lands as a mouse-transparent picture inside its parent, and the celebration's large tile
// reads its drawing cut out at full size once per atlas cell.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/scene_tree.hpp"
#include "engine/render/simple_controls.hpp"
#include "game/tiles/board_tile.hpp"
#include "game/tiles/tile_look.hpp"
#include "themes/art/bleistift/pencil_art.hpp"
#include "themes/art/bleistift/pencil_hud.hpp"
#include "themes/bleistift/theme.hpp"

namespace themes {
namespace {

TEST(PencilHudPanels, OneTexturePerColourPairAlphaIncluded) {
  const engine::Color fill = engine::Color::hex_rgb(0xF1E9DC);
  const engine::Color ink = engine::Color::hex_rgb(0x382E29);
  const int before = PencilHud::panel_textures_made();
  const auto first = PencilHud::panel(fill, ink);
  const auto second = PencilHud::panel(fill, ink);
  EXPECT_NE(first, second);  // a new style box every call
  EXPECT_EQ(first->texture, second->texture);
  EXPECT_EQ(PencilHud::panel_textures_made(), before + 1);
  engine::Color thinner = fill;
  thinner.a = 0.8f;
  const auto third = PencilHud::panel(thinner, ink);
  EXPECT_NE(third->texture, first->texture);
  EXPECT_EQ(PencilHud::panel_textures_made(), before + 2);

  // The drawing at scale 1, nine-patched with margins 23 and content margins 8.
  ASSERT_TRUE(first->texture);
  EXPECT_EQ(first->texture->width(), 108);
  EXPECT_EQ(first->texture->height(), 96);
  for (float m : first->texture_margin) EXPECT_FLOAT_EQ(m, 23.0f);
  for (float m : first->content_margin) EXPECT_FLOAT_EQ(m, 8.0f);
  // The fill shows in the middle, the paper round the sheet stays clear.
  const engine::Image& image = first->texture->image();
  const auto alpha = [&](int x, int y) {
    return image.pixels[static_cast<std::size_t>((y * image.width + x) * 4 + 3)];
  };
  EXPECT_GT(alpha(54, 48), 240);
  EXPECT_LT(alpha(1, 1), 10);
}

TEST(PencilHudPanels, ColoursGoInAsHexAndOpacities) {
  engine::Color fill = engine::Color::hex_rgb(0x102030);
  fill.a = 0.5f;
  const std::string svg = PencilHud::panel_svg(fill, engine::Color::hex_rgb(0xA0B0C0));
  EXPECT_NE(svg.find("fill='#102030' fill-opacity='0.500'"), std::string::npos);
  EXPECT_NE(svg.find("stroke='#a0b0c0' stroke-opacity='1.000'"), std::string::npos);
  EXPECT_NE(svg.find("stroke-opacity='0.430'"), std::string::npos);  // the sketch strokes
}

TEST(PencilHudArt, BothStylesLoadTheirOwnFileOnce) {
  EXPECT_EQ(PencilHud::art_path("home", "play", true), "themes/bleistift/home-play-ballpoint.png");
  EXPECT_EQ(PencilHud::art_path("result", "replay", false),
            "themes/bleistift/result-replay-pencil.png");
  const int before = PencilHud::art_loads();
  const auto& pen = PencilHud::home_texture("settings", true);
  const auto& pencil = PencilHud::home_texture("settings", false);
  ASSERT_TRUE(pen && pencil);
  EXPECT_NE(pen, pencil);
  EXPECT_FALSE(pen->is_placeholder());
  EXPECT_FALSE(pencil->is_placeholder());
  EXPECT_EQ(PencilHud::art_loads(), before + 2);
  EXPECT_EQ(PencilHud::home_texture("settings", true), pen);
  EXPECT_EQ(PencilHud::home_texture("settings", false), pencil);
  EXPECT_EQ(PencilHud::art_loads(), before + 2);

  const auto& logo = PencilHud::wordmark(false);
  EXPECT_NE(PencilHud::wordmark(true), logo);
  EXPECT_EQ(PencilHud::wordmark(false), logo);
  EXPECT_EQ(PencilHud::art_loads(), before + 4);
}

TEST(PencilHudArt, ResultArtSitsInItsRectangleAndTheCutoutIsShared) {
  engine::SceneTree tree;
  tree.set_headless(true);
  auto* parent = tree.get_root()->add_child(std::make_unique<engine::Control>());
  parent->set_size({720, 1280});
  engine::TextureRect* art = PencilHud::add_result_art(*parent, "replay", true, {{300, 900}, {135, 135}});
  ASSERT_NE(art, nullptr);
  EXPECT_EQ(art->get_parent(), parent);
  EXPECT_EQ(art->get_name(), "PaperResultArt");
  EXPECT_EQ(art->get_mouse_filter(), engine::MouseFilter::Ignore);
  EXPECT_EQ(art->get_position(), engine::Vector2(300, 900));
  EXPECT_EQ(art->get_size(), engine::Vector2(135, 135));
  ASSERT_TRUE(art->get_texture());
  EXPECT_FALSE(art->get_texture()->is_placeholder());
  // The record title is wider than tall: fitted to the width, centred vertically.
  engine::TextureRect* record = PencilHud::add_result_art(*parent, "record", false, {{0, 0}, {492, 300}});
  engine::Rect2 dest, source;
  record->picture_rects(dest, source);
  EXPECT_NEAR(dest.size.x, 492.0f, 0.5f);
  EXPECT_NEAR(dest.size.y, 120.0f, 0.5f);
  EXPECT_NEAR(dest.position.y, 90.0f, 0.5f);

  EXPECT_EQ(PencilHud::result_button_paint(), PencilHud::result_button_paint());
  ASSERT_TRUE(PencilHud::result_button_paint());
}

}  // namespace
}  // namespace themes

namespace themes {
namespace {

// The celebration's large tile: its drawing cut out of the atlas at 512 pixels once per atlas
// and cell, the bleed widened to its size.
TEST(PencilArtReward, TheLargeTileReadsItsOwnCutOutMadeOncePerCell) {
  const game::TileLook look = game::TileLook::from(PaperTheme::LOOK, PaperTheme::ID);
  std::unique_ptr<game::BoardTile> first = game::make_square(PEN_INK, true, look);
  std::unique_ptr<game::BoardTile> twin = game::make_square(PEN_INK, true, look);
  for (game::BoardTile* tile : {first.get(), twin.get()}) {
    tile->clay_seed = 3;
    tile->material_variant = 5;
    tile->set_size({125, 125});
    tile->face()->set_size({125, 125});
    PencilArt::apply_tile(*tile, PEN_INK, true, PENCIL_STYLE);
  }
  const int before = PencilArt::reward_cutouts_made();
  PencilArt::apply_reward_resolution(*first);
  PencilArt::apply_reward_resolution(*twin);
  EXPECT_EQ(PencilArt::reward_cutouts_made(), before + 1);  // the same atlas cell, cut once
  const engine::ShaderMaterial& m = *first->pencil_material;
  EXPECT_TRUE(std::get<bool>(*m.get_shader_parameter("reward_tile")));
  const auto& mask = std::get<engine::ShaderTexture>(*m.get_shader_parameter("reward_mask"));
  ASSERT_TRUE(mask.texture);
  EXPECT_EQ(mask.texture->width(), 512);
  EXPECT_EQ(mask.texture->height(), 512);
  EXPECT_EQ(mask.texture, std::get<engine::ShaderTexture>(
                              *twin->pencil_material->get_shader_parameter("reward_mask")).texture);
  // The bleed grows with the tile: 10 units of a 72-unit tile.
  const float bleed = 10.0f * 125.0f / 72.0f;
  EXPECT_NEAR(first->gradient_face()->get_position().x, -bleed, 1e-4f);
  EXPECT_NEAR(first->gradient_face()->get_size().x, 125.0f + 2 * bleed, 1e-3f);
  // The ballpoint drawing of the same tile is another cell of another atlas.
  PencilArt::apply_tile(*twin, PEN_INK, true, PEN_STYLE);
  PencilArt::apply_reward_resolution(*twin);
  EXPECT_EQ(PencilArt::reward_cutouts_made(), before + 2);
}

}  // namespace
}  // namespace themes
