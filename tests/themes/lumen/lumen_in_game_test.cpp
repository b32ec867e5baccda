// The Lumen hooks in the headless game node: the light stage made on the first frame the look
// shows in play and never again, the board frame, backdrop and heads-up items that follow the
// look in the same sync, a real board clear's sweep and flash timed from its clear sound, and a
// minimised window that leaves every uniform and light finite.

#include <gtest/gtest.h>

#include <cmath>
#include <variant>

#include "engine/render/light_2d.hpp"
#include "game_harness.hpp"
#include "log_counter.hpp"
#include "shell/icons/minimal_icon.hpp"
#include "themes/lumen/art.hpp"
#include "themes/lumen/materials/lumen_art.hpp"
#include "themes/lumen/stage/lumen_clear.hpp"
#include "themes/lumen/stage/lumen_hooks.hpp"
#include "themes/lumen/stage/lumen_lighting.hpp"
#include "themes/stage/look_stage_layers.hpp"

namespace themes {
namespace {

using game::testing::GameHarness;
using game::testing::TempFolder;
using lumen::LumenLighting;

constexpr int kApricot = 2;

LookStageLayers& layers_of(game::Game& g) {
  return dynamic_cast<LookStageLayers&>(g.components().stage.get());
}

template <class T>
int count_of(const engine::Node& node) {
  int n = 0;
  for (int i = 0; i < node.get_child_count(); ++i) n += dynamic_cast<T*>(node.get_child(i)) != nullptr;
  return n;
}

int count_named(const engine::Node& node, std::string_view name) {
  int n = 0;
  for (int i = 0; i < node.get_child_count(); ++i) n += node.get_child(i)->get_name() == name;
  return n;
}

bool finite(engine::Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

bool finite_parameters(const engine::ShaderMaterial& m) {
  bool ok = true;
  for (const auto& [name, value] : m.parameters()) {
    std::visit(
        [&ok](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, float>) {
            ok = ok && std::isfinite(v);
          } else if constexpr (std::is_same_v<T, engine::Vector2>) {
            ok = ok && finite(v);
          } else if constexpr (std::is_same_v<T, std::vector<engine::ShaderVec4>>) {
            for (const auto& e : v) {
              for (float f : e) ok = ok && std::isfinite(f);
            }
          }
        },
        value);
  }
  return ok;
}

using game::testing::row_of;

TEST(LumenInGame, TheStageIsMadeOnceAndTheLookMarksFollowTheLookInTheSameSync) {
  TempFolder folder;
  GameHarness h(folder.path());
  game::Game& g = h.game();
  LookStageLayers& layers = layers_of(g);
  lumen::LumenHooks& hooks = layers.lumen();
  ASSERT_TRUE(h.start_round());
  g._set_board_look(kApricot, false, false);
  h.frames(1);
  ASSERT_EQ(hooks.stage(), nullptr);
  // Before the look has shown once nothing of it is touched.
  EXPECT_EQ(hooks.unshaded_hud(), nullptr);

  g._set_board_look(LumenTheme::ID, false, false);
  h.frames(1);
  LumenLighting* stage = hooks.stage();
  ASSERT_NE(stage, nullptr);
  EXPECT_EQ(stage->get_name(), "LumenLighting");
  EXPECT_EQ(stage->get_parent(), &g);
  // The clear's flash tiles come with it, as a child of the game node over the board.
  const lumen::LumenClear* tiles = hooks.clear_tiles();
  ASSERT_NE(tiles, nullptr);
  EXPECT_EQ(tiles->get_parent(), &g);
  EXPECT_EQ(tiles->get_z_index(), 10);
  EXPECT_TRUE(stage->active);
  EXPECT_TRUE(stage->is_visible());
  EXPECT_EQ(stage->board_casters().size(), 64u);
  EXPECT_EQ(count_named(*stage, "RaisedLampShadows"), 1);
  const int casters = count_of<engine::LightOccluder2D>(*stage);
  const play::PlayView& view = g.play_view();
  const play::HudNodes hud = view.hud_nodes();
  const auto& lettering = LumenArt::lettering_material();
  const auto check_marks = [&](bool lumen) {
    const std::uint32_t mask = lumen ? LumenTheme::RECEIVER_MASK : 1;
    EXPECT_EQ(view.board_nodes().frame->get_light_mask(), mask);
    EXPECT_EQ(layers.stage_backdrop()->get_light_mask(), mask);
    for (engine::CanvasItem* item : {static_cast<engine::CanvasItem*>(hud.score_label),
                                     static_cast<engine::CanvasItem*>(hud.best_label)}) {
      EXPECT_EQ(item->get_material() == lettering, lumen);
    }
    for (engine::CanvasItem* item : {static_cast<engine::CanvasItem*>(hud.crown),
                                     static_cast<engine::CanvasItem*>(hud.gear)}) {
      EXPECT_EQ(item->get_material() == hooks.unshaded_hud(), lumen);
    }
  };
  check_marks(true);
  ASSERT_NE(hooks.unshaded_hud(), nullptr);
  EXPECT_TRUE(hooks.unshaded_hud()->is_unshaded());

  h.frames(30);
  EXPECT_EQ(count_of<engine::LightOccluder2D>(*stage), casters);
  EXPECT_EQ(count_of<LumenLighting>(g), 1);

  // Leaving the look: masks back to 1, the heads-up materials off, the stage idle, all in the
  // one sync that follows.
  stage->board_flash(0.0);
  g._set_board_look(kApricot, false, false);
  h.frames(1);
  check_marks(false);
  EXPECT_FALSE(stage->active);
  EXPECT_FALSE(stage->is_visible());
  EXPECT_EQ(stage->clock(), 0.0);
  EXPECT_EQ(hooks.clear_transition(), lumen::DEFAULT_CLEAR_TRANSITION);

  // Back in Lumen: the same stage, no new casters.
  g._set_board_look(LumenTheme::ID, false, false);
  h.frames(2);
  EXPECT_EQ(hooks.stage(), stage);
  EXPECT_TRUE(stage->active);
  EXPECT_EQ(count_of<engine::LightOccluder2D>(*stage), casters);
  check_marks(true);
  // The home page ends the stage but the selected look keeps its marks.
  g._show_home();
  h.frames(1);
  EXPECT_FALSE(stage->active);
  EXPECT_EQ(view.board_nodes().frame->get_light_mask(), std::uint32_t(LumenTheme::RECEIVER_MASK));
}

TEST(LumenInGame, ABoardClearSweepsByColumnAndFlashesFourStepsAfterTheBlackout) {
  TempFolder folder;
  // Five pieces along row 0; the fifth empties the board.
  const std::vector<int> lengths{1, 1, 2, 3, 1};
  GameHarness h(folder.path(), {720, 1280},
                game::testing::scripted_trios({{row_of(1), row_of(1), row_of(2)},
                                               {row_of(3), row_of(1), row_of(1)}}));
  game::Game& g = h.game();
  ASSERT_TRUE(h.start_round());
  h.frames(30);
  g._set_board_look(LumenTheme::ID, false, false);
  h.frames(1);
  int x = 0;
  for (std::size_t i = 0; i < lengths.size(); ++i) {
    h.drag_piece(int(i % 3), {x, 0});
    x += lengths[i];
  }
  ASSERT_TRUE(g.model().empty());
  ASSERT_EQ(g.look_switcher().board_look_index, LumenTheme::ID);
  const LumenLighting* stage = layers_of(g).lumen().stage();
  ASSERT_NE(stage, nullptr);
  const auto& clearing = stage->clearing();
  ASSERT_EQ(clearing.size(), 8u);
  const double first = clearing.at(0).start;
  const double step = clearing.at(1).start - first;
  EXPECT_GE(step, 0.041 - 1e-9);
  EXPECT_LE(step, 0.066 + 1e-9);
  for (int column = 0; column < 8; ++column) {
    EXPECT_NEAR(clearing.at(column).start - first, column * step, 1e-9) << column;
  }
  const double hold = clearing.at(0).end - first;
  EXPECT_NEAR(hold, std::clamp(1.95 * step, 0.086, 0.128), 1e-9);
  // The blackout lies before the first cell; the flash comes four steps after it.
  EXPECT_NEAR(stage->flash_started() - first, 4 * step, 1e-9);
  // The flash tiles run on the same schedule, every cell still covered in this frame.
  const lumen::LumenClear* tiles = layers_of(g).lumen().clear_tiles();
  ASSERT_EQ(tiles->active().size(), 8u);
  for (int column = 0; column < 8; ++column) {
    EXPECT_NEAR(tiles->active().at(column).delay - tiles->active().at(0).delay, column * step,
                1e-9);
    EXPECT_NEAR(tiles->active().at(column).hold, hold, 1e-9);
    EXPECT_TRUE(tiles->tile(column)->is_visible());
  }
  EXPECT_NEAR(layers_of(g).lumen().clear_transition(),
              std::max(0.105 + 7 * step + hold, 0.105 + 4 * step + lumen::FLASH_DURATION), 1e-9);
  EXPECT_FALSE(layers_of(g).lumen().pending_clear().has_value());
  // The clears made the combo popup: its number and title wear the lettering too.
  const play::HudNodes hud = g.play_view().hud_nodes();
  for (engine::CanvasItem* item : {hud.combo_number, hud.line_title}) {
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->get_material(), LumenArt::lettering_material());
  }
}

TEST(LumenInGame, AHeldLampCarriesItsLightDownAndHandsItToTheBoard) {
  TempFolder folder;
  GameHarness h(folder.path(), {720, 1280},
                game::testing::scripted_trios({{row_of(1), row_of(1), row_of(1)}}));
  game::Game& g = h.game();
  ASSERT_TRUE(h.start_round());
  h.frames(30);
  g._set_board_look(LumenTheme::ID, false, false);
  h.frames(1);
  // A lamp among the three single blocks: the look's palette of five holds two.
  int slot = -1;
  for (int i = 0; i < 3 && slot < 0; ++i) {
    const std::optional<engine::Color> colour = g.play_view().tray_piece_color(i);
    if (colour && LumenTheme::lamp_strength(*colour) > 0.0f) slot = i;
  }
  if (slot < 0) GTEST_SKIP() << "this deal's colours hold no lamp";
  const LumenLighting* stage = layers_of(g).lumen().stage();
  ASSERT_NE(stage, nullptr);
  const engine::PointLight2D& held = *stage->held_light();
  EXPECT_FALSE(held.is_enabled());

  // Lifted: the light high over the piece.
  const engine::Vector2 press = h.slot_point(slot);
  const engine::Vector2 release =
      h.release_point(slot, press, {0, 4}, game::testing::Pointer::Mouse);
  h.mouse_button(press, true);
  h.frames(1);
  h.mouse_move(release);
  h.frames(10);
  ASSERT_TRUE(held.is_enabled());
  EXPECT_FLOAT_EQ(held.get_height(), 158.0f);
  const engine::Vector2 over = g._cell_center(32);
  EXPECT_NEAR(held.get_position().x, over.x, 40.0f) << "carried with the piece over its target";

  // Let go: the light sinks while the piece lands, then the board's cluster takes it over.
  h.mouse_button(release, false);
  float lowest = 158.0f;
  ASSERT_TRUE(h.frames_until([&] {
    if (held.is_enabled()) lowest = std::min(lowest, held.get_height());
    return g.model().occupied[32];
  }));
  EXPECT_LT(lowest, 158.0f);
  EXPECT_EQ(stage->landed_lamps(), std::uint64_t{1} << 32);
  h.frames(8);
  EXPECT_FALSE(held.is_enabled());
  const engine::PointLight2D& board_light = *stage->board_lights()[0];
  ASSERT_TRUE(board_light.is_enabled());
  EXPECT_EQ(board_light.get_position(), over);
}

TEST(LumenInGame, AMinimisedWindowLeavesEveryUniformAndLightFinite) {
  TempFolder folder;
  GameHarness h(folder.path(), {720, 1280},
                game::testing::scripted_trios({{row_of(1), row_of(1), row_of(1)}}));
  game::Game& g = h.game();
  ASSERT_TRUE(h.start_round());
  h.frames(30);
  g._set_board_look(LumenTheme::ID, false, false);
  h.drag_piece(0, {3, 3});
  LumenLighting* stage = layers_of(g).lumen().stage();
  ASSERT_NE(stage, nullptr);
  plinvor::test::LogCounter errors;
  h.tree().set_viewport_size({0, 0});
  for (int i = 0; i < 100; ++i) {
    // Keep the flash and the placement light running through the minimised frames.
    if (i % 30 == 0) {
      stage->board_flash(0.0);
      stage->placement_pulse({300, 700});
    }
    h.frames(1);
  }
  EXPECT_EQ(errors.all(), 0);
  std::vector<engine::PointLight2D*> lights = stage->board_lights();
  for (engine::PointLight2D* light : {stage->held_light(), stage->place_light(),
                                      stage->clear_light(), stage->cloud_light()}) {
    lights.push_back(light);
  }
  for (const engine::PointLight2D* light : lights) {
    SCOPED_TRACE(light->get_name());
    EXPECT_TRUE(finite(light->get_position()));
    EXPECT_TRUE(std::isfinite(light->get_energy()));
    EXPECT_TRUE(std::isfinite(light->get_texture_scale()));
  }
  const engine::Color ambient = stage->ambient()->get_color();
  EXPECT_TRUE(std::isfinite(ambient.r) && std::isfinite(ambient.g) && std::isfinite(ambient.b));
  EXPECT_TRUE(finite(stage->flash_overlay()->get_position()));
  EXPECT_TRUE(finite(stage->flash_overlay()->get_size()));
  for (const engine::Sprite* halo : stage->tray_halos()) {
    EXPECT_TRUE(finite(halo->get_position()));
    EXPECT_TRUE(finite(halo->get_scale()));
  }
  for (const auto& material : {LumenArt::matte_material(), LumenArt::lamp_material(),
                               LumenArt::floor_material(), LumenArt::background_material(),
                               LumenArt::lettering_material()}) {
    EXPECT_TRUE(finite_parameters(*material));
  }
  // Play goes on at the next size.
  h.tree().set_viewport_size({720, 1280});
  h.frames(2);
  const int before = g.director_moves();
  h.drag_piece(1, {5, 5});
  EXPECT_EQ(g.director_moves(), before + 1);
  EXPECT_TRUE(stage->active);
}

}  // namespace
}  // namespace themes
