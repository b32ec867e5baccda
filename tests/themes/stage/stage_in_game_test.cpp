// The stage layers in the headless game node: what the play screen shows on the home page, in
// loading and in play, and a minimised window (a viewport without area) that neither breaks a
// uniform nor raises an error, after which play goes on.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <mutex>
#include <variant>

#include "engine/core/log.hpp"
#include "game/piece_control.hpp"
#include "game/tiles/board_tile.hpp"
#include "game_harness.hpp"
#include "log_counter.hpp"
#include "themes/art/opal/glass_art.hpp"
#include "themes/catalog/look_override.hpp"
#include "themes/graphit/toybox/toybox_stage.hpp"
#include "themes/opal/theme.hpp"
#include "themes/stage/clay_stage.hpp"
#include "themes/stage/glass_lux_layers.hpp"
#include "themes/stage/look_stage_layers.hpp"
#include "themes/zudev/materials_2d/clay_art.hpp"
#include "themes/zudev/materials_2d/clay_crumbs.hpp"
#include "themes/zudev/materials_2d/clay_ground.hpp"
#include "themes/zudev/theme.hpp"

namespace themes {
namespace {

using game::testing::GameHarness;
using game::testing::TempFolder;

LookStageLayers& stage_of(game::Game& g) {
  return dynamic_cast<LookStageLayers&>(g.components().stage.get());
}

bool finite_parameters(const engine::ShaderMaterial& m) {
  bool finite = true;
  for (const auto& [name, value] : m.parameters()) {
    std::visit(
        [&finite](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, float>) {
            finite = finite && std::isfinite(v);
          } else if constexpr (std::is_same_v<T, engine::Vector2>) {
            finite = finite && std::isfinite(v.x) && std::isfinite(v.y);
          } else if constexpr (std::is_same_v<T, std::vector<engine::ShaderVec4>> ||
                               std::is_same_v<T, std::vector<float>>) {
            for (const auto& e : v) {
              if constexpr (std::is_same_v<T, std::vector<float>>) {
                finite = finite && std::isfinite(e);
              } else {
                for (float f : e) finite = finite && std::isfinite(f);
              }
            }
          }
        },
        value);
  }
  return finite;
}

TEST(StageInGame, TheBoardAndTheHeadsUpDisplayShowOnlyInPlay) {
  TempFolder folder;
  GameHarness h(folder.path());
  game::Game& g = h.game();
  const auto shown = [&g] {
    return g.board_container()->is_visible() && g.score_display()->score_label()->is_visible() &&
           g.score_display()->best_record_group()->is_visible();
  };
  EXPECT_EQ(g.shell_mode(), "home");
  EXPECT_FALSE(g.board_container()->is_visible());
  EXPECT_FALSE(g.score_display()->score_label()->is_visible());
  ASSERT_TRUE(h.start_round());
  h.frames(1);
  EXPECT_TRUE(shown());
  EXPECT_TRUE(stage_of(g).stage_backdrop()->is_visible());
  g._show_home();
  h.frames(1);
  EXPECT_FALSE(shown());
}

// The home page paints its own stage over the whole screen; the play stage's backdrop is left
// out under it and comes back with play.
TEST(StageInGame, TheHomePageCoversThePlayStage) {
  TempFolder folder;
  GameHarness h(folder.path());
  game::Game& g = h.game();
  g._set_board_look(0, false, false);
  h.frames(1);
  const auto backdrop_shown = [&g] { return stage_of(g).stage_backdrop()->is_visible(); };
  ASSERT_EQ(g.components().front_end.get().route(), "home");
  EXPECT_FALSE(backdrop_shown());
  ASSERT_TRUE(h.start_round());
  h.frames(1);
  EXPECT_TRUE(backdrop_shown());
  g._show_home();
  h.frames(1);
  EXPECT_FALSE(backdrop_shown());
  // The toybox look's playroom is such a stage too.
  ASSERT_TRUE(h.start_round());
  g._set_board_look(-1, false, false);
  h.frames(1);
  const auto playroom_shown = [&g] {
    const engine::TextureRect* room = stage_of(g).toybox().background();
    return room != nullptr && room->is_visible();
  };
  EXPECT_TRUE(playroom_shown());
  g._show_home();
  h.frames(1);
  EXPECT_FALSE(playroom_shown());
}

// Under the opaque home page no board shows: the water, lux and relief floors are left out,
// and so is the water look's board copy, which no tile there reads. Opal's tiles there refract
// its copy, floor and all: the copy stays, and of the floor only what they read (below).
TEST(StageInGame, TheHomePageLeavesOutTheBoardFloorsNoTileReads) {
  TempFolder folder;
  GameHarness h(folder.path());
  game::Game& g = h.game();
  const auto shown = [&g](const char* name) {
    const auto* item = g.get_node_as<engine::CanvasItem>(name);
    return item != nullptr && item->is_visible();
  };
  struct Case {
    int look;
    const char* floor;
    bool copy_on_home;
  };
  for (const Case& c :
       {Case{8, "MaterialBoardUnderlay", false}, Case{5, "MaterialBoardUnderlay", false},
        Case{10, "MaterialBoardUnderlay", false}, Case{4, "GlassBoardUnderlay", true}}) {
    SCOPED_TRACE(testing::Message() << "look " << c.look);
    g._set_board_look(c.look, false, false);
    h.frames(1);
    ASSERT_EQ(g.components().front_end.get().route(), "home");
    EXPECT_FALSE(shown(c.floor));
    EXPECT_EQ(shown("GlassBackgroundCopy"), c.copy_on_home);
    ASSERT_TRUE(h.start_round());
    g._set_board_look(c.look, false, false);
    h.frames(1);
    EXPECT_TRUE(shown(c.floor));
    EXPECT_EQ(shown("GlassBackgroundCopy"), c.look == 8 || c.look == 4);
    g._show_home();
    h.frames(1);
    EXPECT_FALSE(shown(c.floor));
    EXPECT_EQ(shown("GlassBackgroundCopy"), c.copy_on_home);
  }
}

// The Opal floor's parts under the home page hold all of the board's square that a pane there
// reads from the copy (its rectangle grown by the copy's reach), and far less than the square.
TEST(StageInGame, TheOpalFloorUnderTheHomePageIsDrawnWhereItsPanesReadIt) {
  TempFolder folder;
  GameHarness h(folder.path());
  game::Game& g = h.game();
  // The home page wears the look it is shown in.
  g._set_board_look(OpalTheme::ID, false, false);
  g._show_home();
  h.frames(2);
  ASSERT_EQ(g.components().front_end.get().route(), "home");
  const GlassLuxLayers& glass = stage_of(g).glass_layers();
  const std::vector<engine::Rect2> parts = glass.glass_floor_parts();
  EXPECT_FALSE(parts.empty());
  float area = 0.0f;
  for (const engine::Rect2& part : parts) area += part.get_area();
  EXPECT_LT(area, 0.5f * 590.0f * 590.0f);
  const engine::Control& floor = *glass.glass_floor();
  const engine::Transform2D to_local = floor.get_global_transform_with_canvas().affine_inverse();
  const engine::Rect2 board({}, {590, 590});
  const auto held = [&](engine::Vector2 p) {
    for (const engine::Rect2& part : parts)
      if (part.grow(0.01f).has_point(p)) return true;
    return false;
  };
  int panes = 0;
  const auto visit = [&](const auto& self, engine::Node& node) -> void {
    auto* item = dynamic_cast<engine::CanvasItem*>(&node);
    if (item != nullptr && !item->is_visible()) return;
    if (auto* face = dynamic_cast<engine::TextureRect*>(&node);
        face != nullptr && face->get_material() == GlassArt::surface()) {
      const engine::Transform2D to_screen = face->get_global_transform_with_canvas();
      const engine::Vector2 size = face->get_size();
      // The middle of the pane and its corners, where they lie on the board.
      for (const engine::Vector2 at :
           {size / 2.0f, engine::Vector2{0, 0}, engine::Vector2{size.x, 0}, size,
            engine::Vector2{0, size.y}}) {
        const engine::Vector2 local = to_local.xform(to_screen.xform(at));
        if (!board.has_point(local)) continue;
        ++panes;
        EXPECT_TRUE(held(local)) << local.x << ", " << local.y;
      }
    }
    for (int i = 0; i < node.get_child_count(); ++i) self(self, *node.get_child(i));
  };
  visit(visit, *h.tree().get_root());
  EXPECT_GT(panes, 0) << "a pane over the board's square";
  // Back in play the floor is whole again.
  ASSERT_TRUE(h.start_round());
  g._set_board_look(OpalTheme::ID, false, false);
  h.frames(1);
  EXPECT_TRUE(glass.glass_floor_parts().empty());
  EXPECT_TRUE(glass.glass_floor()->is_visible());
}

TEST(StageInGame, AMinimisedWindowBreaksNoUniformAndPlayGoesOn) {
  TempFolder folder;
  board::Shape single{{0, 0}};
  GameHarness h(folder.path(), {720, 1280},
                game::testing::scripted_trios({{single, single, single}}));
  game::Game& g = h.game();
  ASSERT_TRUE(h.start_round());
  h.frames(30);
  LookStageLayers& stage = stage_of(g);
  for (int look : {1, 2, 6, 13, 0}) {
    g._set_board_look(look, false, false);
    plinvor::test::LogCounter errors;
    h.tree().set_viewport_size({0, 0});
    for (int i = 0; i < 100; ++i) {
      stage.queue_surface_impulse({300, 700}, 1.64f);
      h.frames(1);
    }
    EXPECT_EQ(errors.all(), 0) << "look " << look;
    EXPECT_TRUE(finite_parameters(*stage.stage_material())) << "look " << look;
    EXPECT_TRUE(finite_parameters(*stage.background_fade_material())) << "look " << look;
    const engine::Vector2 band = stage.background_clarity().band;
    EXPECT_TRUE(std::isfinite(band.x) && std::isfinite(band.y));
    h.tree().set_viewport_size({720, 1280});
    h.frames(2);
  }
  // Play resumes at the next size: a piece still lands.
  const int before = g.director_moves();
  h.drag_piece(0, {3, 3});
  EXPECT_EQ(g.director_moves(), before + 1);
  EXPECT_GT(stage.background_clarity().band.x, 0.5f);
  EXPECT_LT(stage.background_clarity().band.y, 1.0f);
}

// A relief that does not decode: one error, a smooth clay, and the game plays on.
TEST(StageInGame, ACorruptedClayReliefGivesOneErrorAndPlayGoesOn) {
  if (ClayArt::is_prepared()) GTEST_SKIP() << "needs a process of its own (ctest gives it one)";
  plinvor::test::LogCounter log;
  ClayArt::prepare("iVBORw0KGgoAAAANSUhEUgAA-cut-short");
  EXPECT_EQ(log.errors(), 1);
  TempFolder folder;
  board::Shape single{{0, 0}};
  GameHarness h(folder.path(), {720, 1280}, game::testing::scripted_trios({{single, single, single}}));
  game::Game& g = h.game();
  ASSERT_TRUE(h.start_round());
  ASSERT_TRUE(force_look(ClayTheme::ID));
  g._set_board_look(ClayTheme::ID, false, false);
  h.frames(2);
  const int before = g.director_moves();
  h.drag_piece(0, {3, 3});
  EXPECT_EQ(g.director_moves(), before + 1);
  EXPECT_EQ(log.errors(), 1);
  clear_forced_look();
}

// The clay pools are made at every start, whatever the look, but the clay materials only once
// a clay look shows; with the look forced to clay a placement throws crumbs, presses its cells
// in, and the pebbles show.
TEST(StageInGame, TheClayMaterialsWaitForTheClayLookAndAForcedClayRoundUsesThem) {
  if (ClayArt::is_prepared()) GTEST_SKIP() << "needs a process of its own (ctest gives it one)";
  TempFolder folder;
  board::Shape bar{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}};
  GameHarness h(folder.path(), {720, 1280}, game::testing::scripted_trios({{bar, bar, bar}}));
  game::Game& g = h.game();
  ClayStage& clay = stage_of(g).clay();
  EXPECT_EQ(clay.ground()->get_parent(), &g);
  EXPECT_EQ(clay.crumbs()->get_parent(), &g);
  ASSERT_TRUE(h.start_round());
  h.frames(10);
  EXPECT_FALSE(clay.ground()->is_visible()) << "no shown look carries clay";
  EXPECT_FALSE(ClayArt::is_prepared());

  ASSERT_TRUE(force_look(ClayTheme::ID));
  g._set_board_look(ClayTheme::ID, false, false);
  h.frames(2);
  EXPECT_TRUE(g.board_look().clay);
  ASSERT_TRUE(ClayArt::is_prepared());
  EXPECT_TRUE(ClayArt::shader() && ClayArt::grain() && ClayArt::relief() && ClayArt::grain_normal() &&
              ClayArt::backdrop() && ClayArt::open_wall() && ClayArt::floor_material());
  EXPECT_EQ(clay.ground()->get_material(), clay.ground()->clay_material());
  EXPECT_TRUE(clay.ground()->clay_material());
  EXPECT_TRUE(clay.ground()->is_visible());
  // The pieces dealt before the switch are laid out as clay too, not only recoloured.
  for (int slot = 0; slot < 3; ++slot) {
    for (game::BoardTile* tile : g.tray_piece(slot)->tiles()) {
      EXPECT_EQ(tile->face()->get_size(), engine::Vector2(88, 88)) << slot;
      EXPECT_EQ(tile->face()->get_position(), engine::Vector2(-8, -8)) << slot;
      EXPECT_TRUE(tile->clay_paint);
    }
  }
  const int before = g.director_moves();
  h.drag_piece(0, {0, 2});
  ASSERT_EQ(g.director_moves(), before + 1);
  EXPECT_EQ(g.components().stage.get().clay_crumb_count(), 16);
  h.frames(60);
  EXPECT_EQ(g.components().stage.get().clay_crumb_count(), 0);
  clear_forced_look();
}

}  // namespace
}  // namespace themes
