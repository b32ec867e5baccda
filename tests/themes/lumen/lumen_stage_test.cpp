// The Lumen light stage on its own in a headless tree, fed frame records directly.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/scene_tree.hpp"
#include "game/tiles/board_tile.hpp"
#include "themes/lumen/art.hpp"
#include "themes/lumen/stage/lumen_lighting.hpp"
#include "themes/stage/look_tile_stylers.hpp"

namespace {

namespace lumen = themes::lumen;
using lumen::LumenLighting;
using lumen::LumenPlay;

constexpr double kFrame = 1.0 / 60.0;
const engine::Vector2 kBoard{37, 300};

int count_named(const engine::Node& node, std::string_view name) {
  int n = 0;
  for (int i = 0; i < node.get_child_count(); ++i) n += node.get_child(i)->get_name() == name;
  return n;
}

template <class T>
int count_of(const engine::Node& node) {
  int n = 0;
  for (int i = 0; i < node.get_child_count(); ++i) n += dynamic_cast<T*>(node.get_child(i)) != nullptr;
  return n;
}

class LumenStage : public ::testing::Test {
 protected:
  LumenStage() {
    tree.set_headless(true);
    stage = tree.get_root()->add_child(std::make_unique<LumenLighting>());
    play.board_position = kBoard;
    play.model = &model;
  }

  engine::SceneTree tree;
  LumenLighting* stage = nullptr;
  board::BoardModel model;
  LumenPlay play;
};

TEST_F(LumenStage, IdleUntilTheFirstEnabledSyncWhichMakesTheBoardCastersOnce) {
  EXPECT_FALSE(stage->is_visible());
  EXPECT_EQ(stage->board_lights().size(), 3u);
  EXPECT_EQ(stage->held_casters().size(), 9u);
  EXPECT_EQ(stage->tray_halos().size(), 3u);
  ASSERT_EQ(stage->_reflection_lights().size(), 5u);
  EXPECT_EQ(stage->_reflection_lights()[3], stage->held_light());
  EXPECT_EQ(stage->_reflection_lights()[4]->get_name(), "DistantCloudLight");
  // A disabled sync on an idle stage changes nothing, not even the clock.
  stage->sync(play, kFrame, false);
  EXPECT_FALSE(stage->active);
  EXPECT_EQ(stage->clock(), 0.0);
  EXPECT_TRUE(stage->board_casters().empty());
  stage->sync(play, kFrame, true);
  EXPECT_TRUE(stage->active);
  EXPECT_TRUE(stage->is_visible());
  EXPECT_EQ(stage->board_casters().size(), 64u);
  EXPECT_EQ(count_named(*stage, "RaisedLampShadows"), 1);
  const int occluders = count_of<engine::LightOccluder2D>(*stage);
  EXPECT_EQ(occluders, 64 + 9);
  for (int i = 0; i < 5; ++i) stage->sync(play, kFrame, true);
  stage->sync(play, kFrame, false);  // resets the active stage
  EXPECT_FALSE(stage->active);
  EXPECT_FALSE(stage->is_visible());
  EXPECT_EQ(stage->clock(), 0.0);
  stage->sync(play, kFrame, true);
  EXPECT_EQ(count_of<engine::LightOccluder2D>(*stage), occluders);
  EXPECT_EQ(count_named(*stage, "RaisedLampShadows"), 1);
}

TEST_F(LumenStage, ComboPowerApproachesItsTargetAndAZeroStepLeavesTheClocksAlone) {
  play.combo_level = 24;
  stage->sync(play, 0.0, true);
  EXPECT_EQ(stage->clock(), 0.0);
  EXPECT_EQ(stage->combo_power(), 0.0f);
  for (int i = 0; i < 125; ++i) stage->sync(play, 0.001, true);
  EXPECT_NEAR(stage->combo_power(), 0.632f * (1.0f - std::exp(-1.0f)), 0.002f);
  const double clock = stage->clock();
  const float power = stage->combo_power();
  const double age = stage->landing_light_age();
  stage->sync(play, 0.0, true);
  stage->sync(play, -0.5, true);
  EXPECT_EQ(stage->clock(), clock);
  EXPECT_EQ(stage->combo_power(), power);
  EXPECT_EQ(stage->landing_light_age(), age);
  for (int i = 0; i < 120; ++i) stage->sync(play, kFrame, true);
  EXPECT_EQ(stage->combo_power(), lumen::combo_power_target(24));
  EXPECT_NEAR(stage->combo_power(), 0.632f, 0.0005f);
}

TEST_F(LumenStage, EachConsumerCapsItsOwnTimeStep) {
  // A lamp piece that landed on cell 9 hands its light over.
  model.occupied[9] = true;
  model.placed_colors[9] = engine::Color(1, 1, 1, 1);
  stage->sync(play, kFrame, true);
  stage->held_light()->set_enabled(true);
  stage->begin_light_handoff(play, {9});
  EXPECT_EQ(stage->landed_lamps(), std::uint64_t{1} << 9);
  ASSERT_EQ(stage->landing_light_age(), 0.0);
  struct Case {
    double delta;
    double clock_gain;  // the stage clock takes the step whole
    double handoff_age;  // the hand-off at most 0.036 s a sync, up to 0.10
  };
  const Case cases[] = {{0.5, 0.5, 0.036}, {2.0, 2.0, 0.072}, {10.0, 10.0, 0.10}, {0.01, 0.01, 0.10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.delta);
    const double before = stage->clock();
    stage->sync(play, c.delta, true);
    EXPECT_NEAR(stage->clock() - before, c.clock_gain, 1e-12);
    EXPECT_NEAR(stage->landing_light_age(), c.handoff_age, 1e-12);
  }
  // A long frame moves the combo smoothing by its whole length.
  play.combo_level = 24;
  stage->sync(play, 0.5, true);
  EXPECT_NEAR(stage->combo_power(), lumen::combo_power_target(24) * (1.0f - std::exp(-4.0f)), 1e-5);
}

TEST_F(LumenStage, TheMistFollowsTheSurfaceRainOverTheGrownBoardArea) {
  stage->sync(play, kFrame, true);
  EXPECT_EQ(stage->rain_mist(), nullptr);
  struct Case {
    float surface;
    bool shown;
    float intensity;
  };
  const Case cases[] = {{0.5f, false, 0}, {0.7f, true, 0.0406f}, {0.91f, true, 0.076f},
                        {1.0f, true, 0.076f}, {0.2f, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.surface);
    // A sync without a time step leaves the weather where it is set.
    stage->weather().set_state(c.surface, 1.0f, 0.0);
    stage->sync(play, 0.0, true);
    engine::ColorRect* mist = stage->rain_mist();
    if (!c.shown) {
      EXPECT_TRUE(mist == nullptr || !mist->is_visible());
      continue;
    }
    ASSERT_NE(mist, nullptr);
    EXPECT_TRUE(mist->is_visible());
    EXPECT_EQ(mist->get_position(), kBoard - engine::Vector2(115, 115));
    EXPECT_EQ(mist->get_size(), engine::Vector2(822, 822));
    EXPECT_EQ(mist->get_z_index(), 12);
    const float intensity = std::get<float>(*stage->mist_material()->get_shader_parameter("intensity"));
    EXPECT_NEAR(intensity, c.intensity, 0.00005f);
  }
  stage->reset();
  EXPECT_FALSE(stage->rain_mist()->is_visible());
}

// The mist is drawn unshaded and darkens itself by the room's ambient: that holds only while no
// light of the stage reaches its layer, and while it follows the ambient through a flash.
TEST_F(LumenStage, TheMistTakesTheAmbientItselfWhereNoLightReachesIt) {
  stage->sync(play, kFrame, true);
  stage->weather().set_state(1.0f, 1.0f, 0.0);
  stage->sync(play, 0.0, true);
  engine::ColorRect* mist = stage->rain_mist();
  ASSERT_NE(mist, nullptr);
  ASSERT_TRUE(mist->is_visible());
  EXPECT_TRUE(stage->mist_material()->is_unshaded());
  for (int i = 0; i < stage->get_child_count(); ++i) {
    const auto* light = dynamic_cast<const engine::PointLight2D*>(stage->get_child(i));
    if (light == nullptr) continue;
    EXPECT_EQ(light->get_item_cull_mask() & mist->get_light_mask(), 0u) << light->get_name();
  }
  auto mist_ambient = [&] {
    const auto value = stage->mist_material()->get_shader_parameter("ambient");
    const engine::Color* colour = value ? std::get_if<engine::Color>(&*value) : nullptr;
    return colour != nullptr ? *colour : engine::Color{-1, -1, -1, -1};
  };
  // Wet, the room is darker than at rest.
  EXPECT_LT(stage->ambient()->get_color().r, 0.62f);
  EXPECT_EQ(mist_ambient(), stage->ambient()->get_color());
  // A board flash lifts the ambient and lets it down again; the mist follows both ways.
  stage->board_flash(0.0);
  stage->sync(play, 0.045, true);
  EXPECT_GT(stage->ambient()->get_color().r, 0.9f);
  EXPECT_EQ(mist_ambient(), stage->ambient()->get_color());
  stage->sync(play, 0.5, true);
  EXPECT_EQ(mist_ambient(), stage->ambient()->get_color());
  // A reset puts the ambient back to rest while the mist hides; shown again, it has it.
  stage->reset();
  stage->sync(play, kFrame, true);
  stage->weather().set_state(1.0f, 1.0f, 0.0);
  stage->sync(play, 0.0, true);
  EXPECT_TRUE(mist->is_visible());
  EXPECT_EQ(mist_ambient(), stage->ambient()->get_color());
}

TEST_F(LumenStage, TheImpulsesRunOnTheStageClock) {
  stage->sync(play, kFrame, true);
  // The placement pulse starts at its centre and is over after 0.19 s.
  stage->placement_pulse({200, 500});
  stage->sync(play, 0.045, true);
  engine::PointLight2D* place = stage->place_light();
  EXPECT_TRUE(place->is_enabled());
  EXPECT_EQ(place->get_position(), engine::Vector2(200, 500));
  const lumen::PlacementImpulse at = lumen::placement_impulse(0.045, false);
  EXPECT_NEAR(place->get_energy(), at.energy, 1e-5);
  EXPECT_NEAR(lumen::radius_for_texture_scale(place->get_texture_scale()), at.radius, 1e-3);
  stage->sync(play, 0.15, true);
  EXPECT_FALSE(place->is_enabled());
  // A flash 0.2 s away shows nothing until then, peaks 0.045 s in and is gone after 0.46 s.
  stage->board_flash(0.2);
  stage->sync(play, 0.19, true);
  EXPECT_FALSE(stage->flash_overlay()->is_visible());
  EXPECT_FLOAT_EQ(stage->ambient()->get_color().r, 0.62f);
  stage->sync(play, 0.055, true);
  EXPECT_TRUE(stage->flash_overlay()->is_visible());
  EXPECT_NEAR(stage->ambient()->get_color().r, 1.05f, 1e-4);
  EXPECT_NEAR(stage->flash_overlay()->get_color().a, 0.31f, 1e-4);
  // The overlay covers the whole viewport (the stage sits at the tree's origin, unscaled).
  EXPECT_EQ(stage->flash_overlay()->get_position(), engine::Vector2(0, 0));
  EXPECT_EQ(stage->flash_overlay()->get_size(), engine::Vector2(720, 1280));
  stage->sync(play, 0.42, true);
  EXPECT_FALSE(stage->flash_overlay()->is_visible());
  EXPECT_FLOAT_EQ(stage->ambient()->get_color().r, 0.62f);
  // A reset in between cancels a scheduled flash.
  stage->board_flash(0.1);
  stage->reset();
  stage->sync(play, 0.145, true);
  EXPECT_FALSE(stage->flash_overlay()->is_visible());
}

TEST_F(LumenStage, TrayHalosGlowAroundLampPiecesWaitingInTheTray) {
  std::vector<std::unique_ptr<engine::Control>> pieces;
  for (int i = 0; i < 3; ++i) {
    auto piece = std::make_unique<engine::Control>();
    piece->set_position({40.0f + 220 * i, 1000});
    piece->set_size({200, 100});
    play.pieces[std::size_t(i)] = tree.get_root()->add_child(std::move(piece));
  }
  const engine::Color white{1, 1, 1, 1};
  play.piece_colors[0] = white;
  play.piece_colors[1] = themes::LumenTheme::DIM_LAMP_TINT;
  play.piece_colors[2] = themes::LumenTheme::LOOK.palette[2];
  stage->sync(play, kFrame, true);
  const auto& halos = stage->tray_halos();
  EXPECT_TRUE(halos[0]->is_visible());
  EXPECT_NEAR(halos[0]->get_self_modulate().a, 0.18f, 1e-6);
  EXPECT_TRUE(halos[1]->is_visible());
  EXPECT_NEAR(halos[1]->get_self_modulate().a, 0.0936f, 1e-6);
  EXPECT_FALSE(halos[2]->is_visible());  // a dark piece
  // The halo box is the piece plus 42 units on every side, centred on it.
  EXPECT_EQ(halos[0]->get_position(), engine::Vector2(140, 1050));
  EXPECT_NEAR(halos[0]->get_scale().x * 128, 284, 1e-3);
  EXPECT_NEAR(halos[0]->get_scale().y * 128, 184, 1e-3);
  play.pieces[0]->set_scale({0.5f, 0.5f});
  stage->sync(play, kFrame, true);
  EXPECT_NEAR(halos[0]->get_scale().x * 128, 184, 1e-3);
  EXPECT_NEAR(halos[0]->get_scale().y * 128, 134, 1e-3);
  // The held (or landing) piece, a hidden piece, a placed slot and the one-colour view: none.
  play.held_index = 0;
  play.pieces[1]->hide();
  stage->sync(play, kFrame, true);
  EXPECT_FALSE(halos[0]->is_visible());
  EXPECT_FALSE(halos[1]->is_visible());
  play.held_index = -1;
  play.pieces[1]->show();
  play.pieces[0] = nullptr;
  stage->sync(play, kFrame, true);
  EXPECT_FALSE(halos[0]->is_visible());
  EXPECT_TRUE(halos[1]->is_visible());
  play.mono_view = true;
  stage->sync(play, kFrame, true);
  EXPECT_FALSE(halos[1]->is_visible());
}

TEST_F(LumenStage, NewTilesFadeInThroughTheirFacesGreen) {
  themes::install_look_tile_stylers();
  const game::TileLook look = game::TileLook::from(themes::LumenTheme::LOOK, themes::LumenTheme::ID);
  std::vector<std::unique_ptr<game::BoardTile>> tiles;
  std::vector<game::BoardTile*> cells;
  for (int i = 0; i < 64; ++i) {
    tiles.push_back(game::make_square(themes::LumenTheme::LOOK.empty, false, look));
    tiles.back()->board_index = i;
    cells.push_back(tiles.back().get());
  }
  play.cells = cells;
  const engine::Color white{1, 1, 1, 1};
  for (int cell : {3, 4}) {
    model.occupied[std::size_t(cell)] = true;
    game::set_square_visual(*cells[std::size_t(cell)], white, true, look);
  }
  stage->sync(play, kFrame, true);
  // Cell 5 is not occupied (the placement's own clear took it): never stamped.
  stage->mark_landed(play, {3, 4, 5});
  EXPECT_EQ(stage->new_tiles().size(), 2u);
  auto green = [&](int cell) { return cells[std::size_t(cell)]->gradient_face()->get_self_modulate().g; };
  EXPECT_EQ(green(3), 0.0f);
  stage->sync(play, 0.08, true);
  EXPECT_EQ(green(3), 0.0f);
  stage->sync(play, 0.51, true);
  EXPECT_NEAR(green(3), 0.5f, 1e-4);
  // Cleared half-way: forgotten, its face left as it was.
  model.occupied[4] = false;
  stage->sync(play, 0.1, true);
  EXPECT_NEAR(green(4), 0.5f, 1e-4);
  EXPECT_EQ(stage->new_tiles().count(4), 0u);
  stage->sync(play, 0.41, true);
  EXPECT_EQ(green(3), 1.0f);
  EXPECT_TRUE(stage->new_tiles().empty());
  // The red channel still carries the lamp strength.
  EXPECT_EQ(cells[3]->gradient_face()->get_self_modulate().r, 1.0f);
}

TEST_F(LumenStage, ClearSweepsAndHandOffsKeepOnlyWhatTheyMayKeep) {
  stage->sync(play, kFrame, true);
  stage->begin_clear({1, 2}, {{1, 0.1}}, 0.09);
  ASSERT_EQ(stage->clearing().size(), 2u);
  EXPECT_NEAR(stage->clearing().at(1).start, stage->clock() + 0.1, 1e-12);
  EXPECT_NEAR(stage->clearing().at(1).end, stage->clock() + 0.19, 1e-12);
  EXPECT_NEAR(stage->clearing().at(2).start, stage->clock(), 1e-12);  // no delay given: 0
  stage->clear_light()->set_enabled(true);
  stage->begin_clear({}, {}, 0.09);
  EXPECT_TRUE(stage->clearing().empty());
  EXPECT_FALSE(stage->clear_light()->is_enabled());
  // A dark piece landed (the held light is off), or every landed lamp was cleared: no hand-off.
  model.occupied[9] = true;
  model.placed_colors[9] = engine::Color(1, 1, 1, 1);
  stage->begin_light_handoff(play, {9});
  EXPECT_EQ(stage->landed_lamps(), 0u);
  stage->held_light()->set_enabled(true);
  model.occupied[9] = false;
  stage->begin_light_handoff(play, {9});
  EXPECT_EQ(stage->landed_lamps(), 0u);
  EXPECT_EQ(stage->landing_light_age(), lumen::LIGHT_HANDOFF_DURATION);
  // A reset before the stage ever entered a tree touches only fields.
  LumenLighting loose;
  loose.reset();
  EXPECT_EQ(loose.weather_wetness(), 0.0f);
  EXPECT_FALSE(loose.active);
}

}  // namespace
