// The clay look's share of the stage layers on a play screen without the game node: the pebble
// layer and the crumb pool made whatever the look, the placement's sprays, the press of a placed
// cell, the held piece's lift and the wall and floor fed while the look carries `clay`.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <variant>

#include "engine/core/rect_parts.hpp"
#include "fake_play.hpp"
#include "game/tiles/board_tile.hpp"
#include "game/tiles/tile_look.hpp"
#include "themes/stage/clay_stage.hpp"
#include "themes/stage/clay_well_rect.hpp"
#include "themes/stage/look_stage_layers.hpp"
#include "themes/stage/stage_backdrop_rect.hpp"
#include "themes/zudev/materials_2d/clay_art.hpp"
#include "themes/zudev/materials_2d/clay_crumbs.hpp"
#include "themes/zudev/materials_2d/clay_ground.hpp"
#include "themes/zudev/theme.hpp"

namespace themes::testing {
namespace {

float param(const engine::ShaderMaterial& m, std::string_view name) {
  const engine::ShaderValue* value = m.get_shader_parameter(name);
  if (value == nullptr) return NAN;
  if (const float* f = std::get_if<float>(value)) return *f;
  return NAN;
}

class ClayStageLayers : public ::testing::Test {
 protected:
  ClayStageLayers() : stage(play.context()) {}
  FakePlay play;
  LookStageLayers stage;
};

TEST_F(ClayStageLayers, MadeInEveryLookAndIdleOutsideTheClayLook) {
  ASSERT_NE(stage.clay().ground(), nullptr);
  ASSERT_NE(stage.clay().crumbs(), nullptr);
  EXPECT_EQ(stage.clay().ground()->get_parent(), play.host);
  EXPECT_EQ(stage.clay().crumbs()->get_parent(), play.host);
  play.view.mode = "play";
  stage.sync(1.0 / 60);
  EXPECT_FALSE(stage.clay().ground()->is_visible());
  EXPECT_TRUE(stage.clay().ground()->stones().empty());
  play.view.show_look(ClayTheme::ID);
  stage.sync(1.0 / 60);
  EXPECT_TRUE(stage.clay().ground()->is_visible());
  EXPECT_EQ(stage.clay().ground()->stones().size(), 20u);
}

// The stage backdrop draws the open wall with a hole over the board's well, and the well layer
// on it draws the whole wall there; in another look neither hole nor layer is left.
TEST_F(ClayStageLayers, TheWellLayerFillsTheHoleTheOpenWallLeaves) {
  play.view.mode = "play";
  play.view.show_look(ClayTheme::ID);
  stage.sync(1.0 / 60);
  auto* backdrop = dynamic_cast<StageBackdropRect*>(stage.stage_backdrop());
  ASSERT_NE(backdrop, nullptr);
  auto* well = dynamic_cast<engine::CanvasItem*>(backdrop->find_child("ClayWell", false));
  ASSERT_NE(well, nullptr);
  EXPECT_EQ(stage.stage_material(), ClayArt::open_wall());
  EXPECT_TRUE(well->is_visible());
  EXPECT_EQ(well->get_material(), ClayArt::backdrop());
  auto* shaken = dynamic_cast<engine::CanvasItem*>(backdrop->find_child("ClayWellShaken", false));
  ASSERT_NE(shaken, nullptr);
  // In the backdrop's units the board lies 3 units further in (it reaches beyond the view).
  const float reach = ClayArt::WELL_REACH;
  const auto well_at = [reach](engine::Vector2 board) {
    return engine::Rect2(board + engine::Vector2(3 - reach, 3 - reach),
                         engine::Vector2(590 + 2 * reach, 590 + 2 * reach));
  };
  const engine::Vector2 rest = play.view.board_origin;
  ASSERT_TRUE(backdrop->hole().has_value());
  EXPECT_EQ(*backdrop->hole(), well_at(rest));
  EXPECT_EQ(stage.clay().wall_hole(), backdrop->hole());
  EXPECT_FALSE(shaken->is_visible());
  // A shake: the resting well and the open wall stay as they are, and a well where the board
  // is now covers the resting one.
  play.view.board_origin = rest + engine::Vector2(-14, 9);
  const auto next_frame = [this] {
    play.frames(1);
    stage.sync(1.0 / 60);
  };
  for (int frame = 0; frame < ClayStage::BOARD_REST_FRAMES - 1; ++frame) next_frame();
  EXPECT_EQ(*backdrop->hole(), well_at(rest));
  EXPECT_TRUE(shaken->is_visible());
  // It leaves the hollows' floors both boards share to the resting well.
  EXPECT_EQ(dynamic_cast<ClayWellRect*>(shaken)->holes().size(), 64u);
  // Back where it rests: the shaken well goes.
  play.view.board_origin = rest;
  next_frame();
  EXPECT_FALSE(shaken->is_visible());
  EXPECT_EQ(*backdrop->hole(), well_at(rest));
  // A board that stays at a new place takes the resting well along.
  play.view.board_origin = rest + engine::Vector2(40, 0);
  for (int frame = 0; frame <= ClayStage::BOARD_REST_FRAMES; ++frame) next_frame();
  EXPECT_EQ(*backdrop->hole(), well_at(play.view.board_origin));
  EXPECT_FALSE(shaken->is_visible());
  play.view.board_origin = rest;

  play.view.show_look(0);
  stage.sync(1.0 / 60);
  EXPECT_FALSE(well->is_visible());
  EXPECT_FALSE(backdrop->hole().has_value());
}

TEST_F(ClayStageLayers, APlacementThrowsSpraysFromItsCellsInTurn) {
  struct Case {
    std::vector<int> cells;
    int sprays;
    std::vector<int> per_cell;
  };
  play.view.show_look(ClayTheme::ID);
  for (const Case& c : {Case{{9}, 8, {8}}, Case{{0, 1, 2, 3, 4}, 16, {4, 3, 3, 3, 3}},
                        Case{{0, 1, 2, 8, 9, 10, 16, 17, 18}, 22, {3, 3, 3, 3, 2, 2, 2, 2, 2}}}) {
    const std::size_t before = stage.clay().crumbs()->particles().size();
    stage.clay_spray(c.cells, Color(0.3f, 0.6f, 0.2f, 1));
    const auto& crumbs = stage.clay().crumbs()->particles();
    ASSERT_EQ(crumbs.size() - before, std::size_t(c.sprays)) << c.cells.size() << " cells";
    std::map<int, int> from;
    for (std::size_t i = before; i < crumbs.size(); ++i) {
      EXPECT_EQ(crumbs[i].seed, int(i - before));
      // A spray starts 25 units out of its cell's centre.
      for (std::size_t k = 0; k < c.cells.size(); ++k) {
        if (std::fabs((crumbs[i].p - play.view.cell_center(c.cells[k])).length() - 25.0f) < 1e-3f) {
          ++from[int(k)];
          break;
        }
      }
    }
    for (std::size_t k = 0; k < c.cells.size(); ++k) EXPECT_EQ(from[int(k)], c.per_cell[k]) << k;
    play.frames(60);  // every crumb plays out
  }
  play.view.reduced = true;
  stage.clay_spray({1, 2}, Color(1, 1, 1, 1));
  EXPECT_TRUE(stage.clay().crumbs()->particles().empty());
}

class ClayTiles : public ClayStageLayers {
 protected:
  ClayTiles() {
    play.view.show_look(ClayTheme::ID);
    look = game::TileLook::from(play.view.record, ClayTheme::ID);
  }
  game::BoardTile* tile_in(engine::Node& parent, engine::Vector2 at) {
    auto* tile = parent.add_child(game::make_square(Color(0.3f, 0.5f, 0.8f, 1), true, look));
    tile->set_position(at);
    return tile;
  }
  game::TileLook look;
};

// The shaken well's parts: all of its area but its holes, each pixel once.
TEST(ClayWellRect, ItsPartsCoverTheAreaLessTheHolesOnce) {
  const engine::Rect2 area({10, 20}, {300, 200});
  const std::vector<engine::Rect2> holes{
      {{30, 40}, {50, 50}}, {{100, 40}, {50, 80}}, {{10, 150}, {40, 70}}, {{200, 30}, {110, 20}}};
  const std::vector<engine::Rect2> parts = engine::uncovered_parts(area, holes);
  double covered = 0;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    covered += double(parts[i].get_area());
    EXPECT_TRUE(area.encloses(parts[i]));
    for (const engine::Rect2& hole : holes) EXPECT_FALSE(parts[i].intersects(hole));
    for (std::size_t j = i + 1; j < parts.size(); ++j) EXPECT_FALSE(parts[i].intersects(parts[j]));
  }
  double holed = 0;
  for (const engine::Rect2& hole : holes) holed += double(hole.get_area());
  EXPECT_DOUBLE_EQ(covered, double(area.get_area()) - holed);
  EXPECT_EQ(engine::uncovered_parts(area, {}), std::vector<engine::Rect2>{area});
}

TEST_F(ClayTiles, APlacedCellPressesItsClayInAndLetsGo) {
  game::BoardTile* cell = tile_in(*play.view.board, {74, 0});
  std::vector<game::BoardTile*> cells(64, nullptr);
  cells[1] = cell;
  play.view.cells = cells;
  ASSERT_TRUE(cell->clay_paint);
  stage.clay_press(1);
  play.frames(2);  // 0.033 s: almost fully in
  EXPECT_GT(param(*cell->clay_paint, "press"), 0.9f);
  play.frames(6);  // 0.13 s: easing back towards 0.16
  const float back = param(*cell->clay_paint, "press");
  EXPECT_LT(back, 0.6f);
  EXPECT_GT(back, 0.16f);
  play.frames(20);  // past 0.345 s
  EXPECT_FLOAT_EQ(param(*cell->clay_paint, "press"), 0.0f);
  // Under reduced motion nothing moves.
  play.view.reduced = true;
  stage.clay_press(1);
  play.frames(2);
  EXPECT_FLOAT_EQ(param(*cell->clay_paint, "press"), 0.0f);
}

TEST_F(ClayTiles, TheHeldPiecesClayLiftsAndLandsAgain) {
  engine::Control* piece = play.view.pieces[1];
  game::BoardTile* a = tile_in(*piece, {0, 0});
  game::BoardTile* b = tile_in(*piece, {72, 0});
  play.view.held.slot = 1;
  stage.sync_clay_height();
  EXPECT_EQ(param(*a->clay_paint, "airborne"), 1.0f);
  EXPECT_EQ(param(*b->clay_paint, "airborne"), 1.0f);
  const engine::ShaderValue* offset = b->clay_paint->get_shader_parameter("clay_uv_offset");
  ASSERT_NE(offset, nullptr);
  EXPECT_EQ(std::get<engine::Vector2>(*offset), engine::Vector2(72, 0));
  play.view.held.slot = -1;
  stage.sync(0.0);  // every sync ends with the lift
  EXPECT_EQ(param(*a->clay_paint, "airborne"), 0.0f);
  EXPECT_EQ(param(*b->clay_paint, "airborne"), 0.0f);
}

TEST_F(ClayTiles, TheWallAndTheFloorFollowTheBoardAndTheCombo) {
  play.view.mode = "play";
  play.view.combo = 30;
  stage.sync(1.0 / 60);
  const engine::ShaderMaterial& wall = *ClayArt::backdrop();
  const engine::ShaderMaterial& floor = *ClayArt::floor_material();
  // The lamp moves with the stage, the same over the wall and the floor.
  const auto lamp = std::get<engine::ShaderVec3>(*wall.get_shader_parameter("lamp"));
  EXPECT_EQ(lamp, std::get<engine::ShaderVec3>(*floor.get_shader_parameter("lamp")));
  EXPECT_NE(lamp, ClayArt::wall_lamp(0.0f, false, 0.0f));
  const auto rect = std::get<engine::ShaderVec4>(*wall.get_shader_parameter("board_rect"));
  const auto extent = std::get<engine::Vector2>(*wall.get_shader_parameter("extent"));
  // The backdrop reaches 3 view units beyond the view: the board lies that much further in.
  EXPECT_NEAR(rect[0], play.view.board_origin.x + 3, 1e-3f);
  EXPECT_NEAR(rect[1], play.view.board_origin.y + 3, 1e-3f);
  EXPECT_EQ(rect[2], 590.0f);
  EXPECT_NEAR(extent.x, play.view.logical.x + 6, 1e-3f);
  const auto offset = std::get<engine::Vector2>(*floor.get_shader_parameter("wall_offset"));
  EXPECT_NEAR(offset.x, rect[0] - 14, 1e-3f);
  EXPECT_NEAR(offset.y, rect[1] - 14, 1e-3f);
}

TEST_F(ClayTiles, TheWallKeepsItsLampUntilItsDriftWouldShow) {
  play.view.mode = "play";
  stage.sync(1.0 / 60);
  const engine::ShaderMaterial& wall = *ClayArt::backdrop();
  const auto lamp_fed = [&wall] {
    return std::get<engine::ShaderVec3>(*wall.get_shader_parameter("lamp"));
  };
  const auto apart = [](const engine::ShaderVec3& a, const engine::ShaderVec3& b) {
    return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
  };
  engine::ShaderVec3 last = lamp_fed();
  int steps = 0;
  // A minute of play: the lamp the wall is lit by is never a step from the drifting one, and
  // moves only now and then.
  for (int frame = 0; frame < 3600; ++frame) {
    stage.sync(1.0 / 60);
    const engine::ShaderVec3 drifting =
        ClayArt::wall_lamp(float(stage.ambient_clock()), true, 0.0f);
    ASSERT_LT(apart(lamp_fed(), drifting), ClayStage::LAMP_STEP) << "frame " << frame;
    if (lamp_fed() != last) ++steps;
    last = lamp_fed();
  }
  EXPECT_GT(steps, 0);
  EXPECT_LT(steps, 30);
}

}  // namespace
}  // namespace themes::testing
