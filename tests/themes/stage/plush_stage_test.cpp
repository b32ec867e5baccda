// The plush stage on a play screen without the game node: the scenery at most 900 units wide,
// centred, standing still on screen through a shake while the board and tray pictures move;
// the pictures shown only in play; the combo cushion fitted to the badge text; the crown and
// gear glyph given back when the look is left; the still pose under reduced motion; the
// moving pictures reading half-size copies where drawn at about half their size, the still
// ones copies fitted to whole pixels where drawn smaller; and the fabric tiles, each read from
// its cell of one sheet of the fabrics, or flat when a fabric picture cannot be loaded; and the
// opaque bars of a cushion picture, which the hills leave out under the board and tray.

#include "themes/pluesch/stage/plush_stage.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/render/label.hpp"
#include "fake_play.hpp"
#include "game/tiles/board_tile.hpp"
#include "log_counter.hpp"
#include "shell/icons/minimal_icon.hpp"
#include "themes/pluesch/stage/opaque_bars.hpp"
#include "themes/pluesch/stage/plush_tiles.hpp"
#include "themes/pluesch/theme.hpp"
#include "themes/stage/look_stage_layers.hpp"

namespace themes::testing {
namespace {

using plush::PlushStage;

constexpr double kFrame = 1.0 / 60.0;
constexpr float kNear = 1e-3f;

engine::Vector2 centre_on_screen(const engine::Control& item) {
  return item.get_global_transform().xform(item.get_size() * 0.5f);
}

class PlushStageTest : public ::testing::Test {
 protected:
  PlushStageTest() : layers(play.context()) {
    play.view.tray = {{40, 980}, {584, 190}};
    crown = play.host->add_child(std::make_unique<shell::MinimalIcon>());
    play.view.hud.crown = crown;
    play.view.show_look(PlushTheme::ID);
    play.view.mode = "play";
  }
  PlushStage& stage() { return layers.plush(); }
  void frame(double delta = kFrame) { layers.sync(delta); }

  FakePlay play;
  LookStageLayers layers;
  shell::MinimalIcon* crown = nullptr;
};

TEST_F(PlushStageTest, WideViewsKeepTheSceneryAt900UnitsCentredBehindTheBoard) {
  play.tree.set_viewport_size({1400, 1230});
  play.view.reduced = true;  // the rest pose
  frame();
  ASSERT_TRUE(stage().is_visible());
  const engine::Rect2 area = stage().motion().area();
  EXPECT_NEAR(area.size.x, 1406.0f, kNear);  // the view grown by 3 units on every side
  EXPECT_NEAR(stage().backdrop()->get_size().x, area.size.x, kNear);
  // Every sprite centred on its place of the 900-unit layout, in its still pose (time 0).
  const plush::SceneryLayout layout =
      plush::layout_scenery(area, play.view.board_origin.y);  // the horizon: the board's top
  const float left = area.get_center().x - 450.0f;
  EXPECT_NEAR(layout.sprites[1].rest.x, left + 0.105f * 900.0f, kNear);
  for (int i = 0; i < plush::SCENERY_SPRITES; ++i) {
    SCOPED_TRACE(i);
    const plush::SpriteSpot& spot = layout.sprites[std::size_t(i)];
    const plush::SpritePose pose = plush::sprite_pose(spot, i, 0.0);
    EXPECT_LT(centre_on_screen(*stage().sprite(i)).distance_to(spot.rest + pose.offset), 0.01f);
    EXPECT_NEAR(stage().sprite(i)->get_size().x, spot.width, kNear);
    EXPECT_NEAR(stage().sprite(i)->get_rotation(), pose.rotation, 1e-6f);
  }
  // The foreground sprites and the pictures stand above the scenery behind the board.
  EXPECT_EQ(stage().sprite(7)->get_z_index(), PlushStage::FRONT_Z);
  EXPECT_EQ(stage().sprite(3)->get_z_index(), 0);
  EXPECT_EQ(stage().tray()->get_z_index(), PlushStage::TRAY_Z);
  EXPECT_EQ(stage().art_board()->get_z_index(), PlushStage::BOARD_Z);
}

TEST_F(PlushStageTest, DuringAShakeTheSceneryStaysWhileBoardAndTrayPicturesMove) {
  play.view.reduced = true;
  frame();
  const engine::Vector2 backdrop = stage().backdrop()->get_global_position();
  std::vector<engine::Vector2> sprites;
  for (int i = 0; i < plush::SCENERY_SPRITES; ++i)
    sprites.push_back(stage().sprite(i)->get_global_position());
  const engine::Vector2 board = stage().art_board()->get_global_position();
  const engine::Vector2 tray = stage().tray()->get_global_position();
  EXPECT_NEAR(board.x, play.view.board_origin.x - 50.0f, kNear);
  EXPECT_NEAR(stage().art_board()->get_size().x, 692.0f, kNear);
  EXPECT_NEAR(tray.y, 980.0f, kNear);
  EXPECT_NEAR(stage().tray()->get_size().y, 190.0f, kNear);

  const engine::Rect2 area = stage().motion().area();
  const engine::Vector2 shake{7.0f, -4.0f};
  play.host->set_position(shake);
  frame();
  // Global positions are screen positions here (the host's transform is the shake).
  EXPECT_LT(stage().backdrop()->get_global_position().distance_to(backdrop), kNear);
  for (int i = 0; i < plush::SCENERY_SPRITES; ++i) {
    SCOPED_TRACE(i);
    EXPECT_LT(stage().sprite(i)->get_global_position().distance_to(sprites[std::size_t(i)]), kNear);
  }
  EXPECT_LT(stage().art_board()->get_global_position().distance_to(board + shake), kNear);
  EXPECT_LT(stage().tray()->get_global_position().distance_to(tray + shake), kNear);
  // A shake is no new view: the scenery is not laid out again.
  EXPECT_EQ(stage().motion().area().position, area.position);
}

TEST_F(PlushStageTest, PicturesAndCushionsShowOnlyInPlayAndTheSceneryMovesOnlyWhileMoving) {
  struct Case {
    const char* mode;
    bool settings_from_game;
    bool pictures;
  };
  const Case cases[] = {
      {"home", false, false}, {"play", false, true}, {"result", false, true}, {"home", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    play.view.mode = c.mode;
    play.view.settings_from_game = c.settings_from_game;
    frame();
    EXPECT_TRUE(stage().is_visible());
    EXPECT_EQ(stage().art_board()->is_visible(), c.pictures);
    EXPECT_EQ(stage().tray()->is_visible(), c.pictures);
    EXPECT_EQ(stage().record()->is_visible(), c.pictures);
    EXPECT_EQ(stage().gear()->is_visible(), c.pictures);
  }
  // Motion reduced: the clouds and stars stand in their still pose, round after round.
  play.view.mode = "play";
  play.view.settings_from_game = false;
  play.view.reduced = true;
  frame();
  const engine::Vector2 cloud = stage().sprite(1)->get_position();
  for (int i = 0; i < 30; ++i) frame();
  EXPECT_EQ(stage().sprite(1)->get_position(), cloud);
  // With motion the sprites swing.
  play.view.reduced = false;
  for (int i = 0; i < 30; ++i) frame();
  EXPECT_GT(stage().sprite(1)->get_position().distance_to(cloud), 0.5f);
}

TEST_F(PlushStageTest, TheComboCushionFitsTheBadgeTextBetween250And450) {
  engine::Label& badge = *play.view.hud.multiplier_badge;
  badge.set_size({200, 40});
  struct Case {
    const char* text;
    float width;
  };
  const Case cases[] = {{"x2", 250.0f},
                        {"Combo x12 Combo x12 Combo x12 Combo x12 Combo x12 Combo x12", 450.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    badge.set_text(c.text);
    frame();
    const engine::TextureRect* cushion = stage().combo();
    ASSERT_NE(cushion, nullptr);
    EXPECT_NEAR(cushion->get_size().x, c.width, kNear);
    EXPECT_NEAR(cushion->get_size().y, 58.0f, kNear);
    // Centred on the badge and drawn behind its text.
    EXPECT_NEAR(cushion->get_position().x + cushion->get_size().x / 2, badge.get_size().x / 2, kNear);
    EXPECT_NEAR(cushion->get_position().y + 29.0f, badge.get_size().y / 2, kNear);
    EXPECT_TRUE(cushion->is_draw_behind_parent());
  }
}

TEST_F(PlushStageTest, LeavingTheLookGivesBackTheCrownAndTheGearGlyph) {
  auto* glyph = play.view.hud.gear->get_node_as<engine::CanvasItem>("SculptedGlyph");
  ASSERT_NE(glyph, nullptr);
  frame();
  EXPECT_FLOAT_EQ(crown->get_self_modulate().a, 0.0f);
  EXPECT_FALSE(glyph->is_visible());
  // The record cushion lies behind the crown and the number.
  EXPECT_EQ(play.view.hud.best_group->get_child(0), stage().record()->get_parent());

  play.view.show_look(4);
  frame();
  EXPECT_FALSE(stage().is_visible());
  EXPECT_FLOAT_EQ(crown->get_self_modulate().a, 1.0f);
  EXPECT_TRUE(glyph->is_visible());
  EXPECT_FALSE(stage().record()->is_visible());

  // Into the pencil look by way of the plush look: the pencil draws its own gear.
  play.view.show_look(PlushTheme::ID);
  frame();
  play.view.show_look(PaperTheme::ID);
  frame();
  EXPECT_FALSE(glyph->is_visible());
}

TEST_F(PlushStageTest, MovingPicturesAtHalfTheirSizeReadHalfCopiesStillOnesCopiesOnThePixels) {
  frame();
  // Unscaled, the mascot shows far fewer than half its texels; the hills and board stand still.
  EXPECT_EQ(stage().sprite(7)->get_texture(), plush::PlushArt::half_texture("mascot-star"));
  for (engine::TextureRect* still : {static_cast<engine::TextureRect*>(stage().backdrop()),
                                     static_cast<engine::TextureRect*>(stage().art_board())}) {
    SCOPED_TRACE(still->get_name());
    const engine::Rect2 on_screen =
        still->get_global_transform_with_canvas().xform(engine::Rect2({}, still->get_size()));
    EXPECT_EQ(still->get_texture()->width(), int(std::lround(on_screen.size.x)));
  }
  // Twice as large on screen, the board needs every texel of its art.
  play.host->set_scale({2.0f, 2.0f});
  frame();
  EXPECT_EQ(stage().art_board()->get_texture(), plush::PlushArt::texture("board"));
  // The hills leave out the opaque middle of whichever board picture is drawn.
  EXPECT_FALSE(stage().backdrop()->holes().empty());
}

TEST_F(PlushStageTest, AtAboutTwoTexelsAPixelTheBoardShowsACopyFittedToWholePixels) {
  play.host->set_scale({1.04f, 1.04f});
  frame();
  engine::TextureRect& board = *stage().art_board();
  const std::shared_ptr<engine::Texture> copy = board.get_texture();
  ASSERT_NE(copy, plush::PlushArt::texture("board"));
  ASSERT_NE(copy, plush::PlushArt::half_texture("board"));
  const engine::Rect2 on_screen =
      board.get_global_transform_with_canvas().xform(engine::Rect2({}, board.get_size()));
  EXPECT_EQ(copy->width(), int(std::lround(on_screen.size.x)));
  EXPECT_NEAR(on_screen.position.x, std::round(on_screen.position.x), kNear);
  EXPECT_NEAR(on_screen.position.y, std::round(on_screen.position.y), kNear);
  EXPECT_EQ(board.get_texture_filter(), engine::TextureFilter::Nearest);
  // Shaken by whole pixels, then between pixels: the same copy, read linearly between them.
  for (engine::Vector2 shake : {engine::Vector2{7.0f, -4.0f}, engine::Vector2{2.5f, 0.25f}}) {
    play.host->set_position(shake);
    frame();
    EXPECT_EQ(board.get_texture(), copy);
  }
  EXPECT_EQ(board.get_texture_filter(), engine::TextureFilter::Linear);
  // Resting between pixels, it gets a copy made there.
  for (int i = 0; i < 40; ++i) frame();
  EXPECT_NE(board.get_texture(), copy);
  EXPECT_EQ(board.get_texture_filter(), engine::TextureFilter::Nearest);
}

TEST(PlushOpaqueBars, ReachPastTheMiddleTowardsTheStraightEdgesAndHoldOnlyOpaqueTexels) {
  // A cushion of 60 x 40 texels: opaque inside a rectangle 2 texels in with corners of 12.
  engine::Image image = engine::Image::filled(60, 40, 0xFFFFFFFFu);
  const auto inside = [](int x, int y) {
    const float px = float(x) + 0.5f, py = float(y) + 0.5f;
    const float cx = std::clamp(px, 14.0f, 46.0f), cy = std::clamp(py, 14.0f, 26.0f);
    return px >= 2.0f && px < 58.0f && py >= 2.0f && py < 38.0f &&
           std::hypot(px - cx, py - cy) <= 12.0f;
  };
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 60; ++x)
      if (!inside(x, y)) image.pixels[(std::size_t(y) * 60 + std::size_t(x)) * 4 + 3] = 0;
  const std::shared_ptr<engine::Texture> cushion = engine::Texture::from_image(image);
  const std::vector<engine::Rect2> bars = plush::opaque_bars(*cushion);
  ASSERT_EQ(bars.size(), 3u);
  const engine::Rect2 middle = opaque_middle(*cushion);
  EXPECT_EQ(bars[0], middle);
  // Between the corners the rows reach towards the left and right edges, the columns towards
  // the top and bottom ones: well past the evenly inset middle.
  EXPECT_LE(bars[1].position.x, 3.0f);
  EXPECT_GE(bars[1].end().x, 57.0f);
  EXPECT_LE(bars[2].position.y, 3.0f);
  EXPECT_GE(bars[2].end().y, 37.0f);
  EXPECT_GT(middle.position.x, 4.0f);
  for (const engine::Rect2& bar : bars) {
    for (int y = int(bar.position.y); y < int(bar.end().y); ++y)
      for (int x = int(bar.position.x); x < int(bar.end().x); ++x)
        ASSERT_TRUE(inside(x, y)) << "a see-through texel at " << x << "," << y;
  }
  // Without an opaque middle, nothing.
  engine::Image clear = engine::Image::filled(8, 8, 0x00000000u);
  EXPECT_TRUE(plush::opaque_bars(*engine::Texture::from_image(clear)).empty());
}

TEST(PlushFabricTiles, TilesOfEveryColourReadTheirOwnFabricFromOneSheet) {
  const plush::FabricSheet& sheet = plush::PlushArt::fabric_sheet();
  const engine::Image& sheet_pixels = sheet.texture->image();
  const game::TileLook look = game::TileLook::from(PlushTheme::LOOK, PlushTheme::ID);
  for (std::size_t slot = 0; slot < plush::FABRIC_NAMES.size(); ++slot) {
    SCOPED_TRACE(plush::FABRIC_NAMES[slot]);
    const engine::Color tint = PlushTheme::LOOK.palette[slot];
    auto tile = game::make_square(tint, true, look);
    plush::PlushArt::style_tile(*tile, tint);
    const engine::TextureRect& art = *tile->gradient_face();
    EXPECT_EQ(art.get_texture(), sheet.texture);
    ASSERT_TRUE(art.get_region().has_value());
    const engine::Rect2 cell = *art.get_region();
    EXPECT_EQ(cell, sheet.cells[slot]);
    // The cell holds the fabric's texels as they are.
    const engine::Image& fabric = plush::PlushArt::texture(plush::FABRIC_NAMES[slot])->image();
    ASSERT_EQ(cell.size, engine::Vector2(float(fabric.width), float(fabric.height)));
    for (int y = 0; y < fabric.height; ++y) {
      const auto* from = fabric.pixels.data() + std::size_t(y) * std::size_t(fabric.width) * 4;
      const auto* in = sheet_pixels.pixels.data() +
                       (std::size_t(int(cell.position.y) + y) * std::size_t(sheet_pixels.width) +
                        std::size_t(cell.position.x)) * 4;
      ASSERT_TRUE(std::equal(from, from + std::size_t(fabric.width) * 4, in)) << "row " << y;
    }
  }
}

TEST(PlushFabricTiles, AMissingFabricGivesOneErrorAndAFlatFaceInTheTint) {
  const engine::Color tint = PlushTheme::LOOK.palette[2];
  plinvor::test::LogCounter log;
  // Asked for twice in one preload and again later: loaded once, reported once.
  constexpr std::string_view set[] = {"tile-no-such-fabric", "tile-orange", "tile-no-such-fabric"};
  plush::PlushArt::preload(set);
  const std::shared_ptr<engine::Texture> missing = plush::PlushArt::texture("tile-no-such-fabric");
  EXPECT_EQ(plush::PlushArt::texture("tile-no-such-fabric"), missing);
  EXPECT_EQ(log.errors(), 1);
  ASSERT_TRUE(missing && missing->is_placeholder());

  auto tile = game::make_square(tint, true, game::TileLook::from(PlushTheme::LOOK, PlushTheme::ID));
  plush::PlushArt::style_fabric(*tile, tint, missing);
  EXPECT_EQ(tile->face_style().bg_color, tint);
  EXPECT_FALSE(tile->gradient_face()->is_visible());
  // The fabric back: the face is see-through again and the picture shows it.
  const std::shared_ptr<engine::Texture> fabric = plush::PlushArt::texture("tile-orange");
  ASSERT_FALSE(fabric->is_placeholder());
  plush::PlushArt::style_fabric(*tile, tint, fabric);
  EXPECT_EQ(tile->face_style().bg_color.a, 0.0f);
  EXPECT_TRUE(tile->gradient_face()->is_visible());
  EXPECT_EQ(tile->gradient_face()->get_texture(), fabric);
  EXPECT_EQ(log.errors(), 1);
}

}  // namespace
}  // namespace themes::testing
