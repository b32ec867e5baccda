// The weather, the thunder, the falling rain and the clear preview as the light stage drives
// them, in a headless tree: what they write into which materials and when, what the thunder's
// light does through a storm, and when the rain and the preview lay themselves out again.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <string>

#include "engine/core/scene_tree.hpp"
#include "themes/lumen/stage/clear_preview.hpp"
#include "themes/lumen/stage/falling_rain.hpp"
#include "themes/lumen/stage/lumen_lighting.hpp"
#include "themes/lumen/stage/thunder.hpp"
#include "themes/lumen/stage/weather.hpp"

namespace {

namespace lumen = themes::lumen;
using lumen::Weather;


struct Paints {
  Weather::Paints made{};
  int taken = 0;
  Weather::PaintSource source() {
    return [this] {
      ++taken;
      for (auto& m : made) m = std::make_shared<engine::ShaderMaterial>();
      return made;
    };
  }
  const engine::ShaderValue* value(int material, const char* name) const {
    return made[std::size_t(material)] ? made[std::size_t(material)]->get_shader_parameter(name)
                                       : nullptr;
  }
  float number(int material, const char* name) const {
    const engine::ShaderValue* v = value(material, name);
    return v != nullptr ? std::get<float>(*v) : -99.0f;
  }
};

engine::PointLight2D* light_at(engine::Node& parent, engine::Vector2 at, float energy, float scale) {
  auto* light = parent.add_child(std::make_unique<engine::PointLight2D>());
  light->set_position(at);
  light->set_energy(energy);
  light->set_texture_scale(scale);
  light->set_enabled(true);
  return light;
}

TEST(LumenWeather, NothingIsMadeWhileTheBoardHasNeverBeenWet) {
  Paints paints;
  Weather weather(paints.source());
  for (int i = 0; i < 30; ++i) {
    weather.advance(0.05, 0);
    weather.apply({}, {}, true);
  }
  weather.reset();
  EXPECT_EQ(paints.taken, 0);
  EXPECT_FALSE(weather.has_paints());
  EXPECT_TRUE(weather.reflected_lamps().empty());
  // The first wet frame takes all four at once and writes them whole.
  weather.advance(0.1, 1);
  weather.apply({}, {}, true);
  EXPECT_EQ(paints.taken, 1);
  for (int m = 0; m < 4; ++m) {
    SCOPED_TRACE(m);
    EXPECT_FLOAT_EQ(paints.number(m, "wetness"), weather.wetness());
    EXPECT_EQ(std::get<int>(*paints.value(m, "wet")), 1);
    EXPECT_FLOAT_EQ(paints.number(m, "rain_amount"), weather.rain());
    EXPECT_FLOAT_EQ(paints.number(m, "rain_clock"), 0.1f);
    EXPECT_FLOAT_EQ(paints.number(m, "world_to_board"), 1.0f);
  }
  ASSERT_NE(paints.value(3, "reflection_lamps"), nullptr);
  EXPECT_EQ(paints.value(0, "reflection_lamps"), nullptr);  // the backdrop alone reflects
  ASSERT_EQ(weather.reflected_lamps().size(), 5u);
}

// While dry, the surfaces draw a frame with their wet program and the wetness at 0, one at a
// time and in turn, the others dry: the wet programs exist before the first rain.
TEST(LumenWeather, TheSurfacesTakeTurnsDrawingADryFrameWithTheirWetPrograms) {
  Paints paints;
  Weather weather(paints.source());
  std::array<int, 4> wet_frames{};
  const int turns = 3;
  const int frames = Weather::WARM_FIRST_FRAME + turns * 4 * Weather::WARM_FRAME_SPACING;
  for (int frame = 0; frame < frames; ++frame) {
    weather.advance(1.0 / 60.0, 0);
    weather.apply({}, {}, true);
    int wet_now = 0;
    for (int m = 0; m < 4 && paints.taken > 0; ++m) {
      const engine::ShaderValue* wet = paints.value(m, "wet");
      if (wet == nullptr || std::get<int>(*wet) != 1) continue;
      ++wet_now;
      ++wet_frames[std::size_t(m)];
      EXPECT_FLOAT_EQ(paints.number(m, "wetness"), 0.0f);
    }
    EXPECT_LE(wet_now, 1) << frame;
  }
  EXPECT_EQ(paints.taken, 1);
  for (int m = 0; m < 4; ++m) EXPECT_EQ(wet_frames[std::size_t(m)], turns) << m;
  // The first rain turns all of them wet as before.
  weather.advance(0.1, 1);
  weather.apply({}, {}, true);
  for (int m = 0; m < 4; ++m) EXPECT_EQ(std::get<int>(*paints.value(m, "wet")), 1) << m;
}

TEST(LumenWeather, WritesOnlyWhatChangedAndNeverRainsUnderReducedMotion) {
  Paints paints;
  Weather weather(paints.source());
  engine::Node2D root;
  weather.set_state(0.6f, 0.8f, 3.0);
  engine::PointLight2D* board = light_at(root, {100, 200}, 0.9f, 4.0f);
  engine::PointLight2D* off = light_at(root, {5, 5}, 1.0f, 1.0f);
  off->set_enabled(false);
  const std::vector<engine::PointLight2D*> lights{board, off, nullptr, board, off, board};
  const engine::Transform2D stage = engine::Transform2D::from_components(0.0f, {2.0f, 2.0f}, {30, 40});
  weather.apply(stage, lights, true);
  // The samples: the light's position, energy and radius (scale × 64); zeros for a light that
  // is off or missing; only the first five lights count.
  const std::vector<lumen::LampSample> expected{
      {100, 200, 0.9f, 256}, {0, 0, 0, 0}, {0, 0, 0, 0}, {100, 200, 0.9f, 256}, {0, 0, 0, 0}};
  EXPECT_EQ(weather.reflected_lamps(), expected);
  // The backdrop gets the lamps that are on first, and their count: its loop runs over those.
  const std::vector<lumen::LampSample> reflected{
      {100, 200, 0.9f, 256}, {100, 200, 0.9f, 256}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}};
  EXPECT_EQ(std::get<std::vector<lumen::LampSample>>(*paints.value(3, "reflection_lamps")),
            reflected);
  EXPECT_EQ(std::get<int>(*paints.value(3, "reflection_count")), 2);
  EXPECT_EQ(std::get<engine::Vector2>(*paints.value(2, "weather_origin")), engine::Vector2(30, 40));
  EXPECT_FLOAT_EQ(paints.number(2, "world_to_board"), 0.5f);

  // A frame that changes nothing writes nothing: mark every value and see it stay.
  for (auto& m : paints.made) {
    for (const char* name : {"wetness", "rain_amount", "rain_clock", "weather_origin", "reflection_lamps"}) {
      m->set_shader_parameter(name, -7.0f);
    }
  }
  weather.apply(stage, lights, true);
  for (int m = 0; m < 4; ++m) {
    for (const char* name : {"wetness", "rain_amount", "rain_clock", "weather_origin"}) {
      SCOPED_TRACE(name);
      EXPECT_FLOAT_EQ(paints.number(m, name), -7.0f);
    }
  }
  EXPECT_FLOAT_EQ(paints.number(3, "reflection_lamps"), -7.0f);
  // A moved lamp rewrites the samples alone; a moved stage the transform alone.
  board->set_position({101, 200});
  weather.apply(stage, lights, true);
  EXPECT_NE(paints.value(3, "reflection_lamps")->index(), engine::ShaderValue(0.0f).index());
  EXPECT_FLOAT_EQ(paints.number(0, "weather_origin"), -7.0f);
  weather.apply(stage.translated({1, 0}), lights, true);
  EXPECT_EQ(std::get<engine::Vector2>(*paints.value(0, "weather_origin")), engine::Vector2(31, 40));
  EXPECT_FLOAT_EQ(paints.number(0, "wetness"), -7.0f);

  // Reduced motion: no rain shows and the clock is not written, the wetness still follows.
  weather.advance(0.1, 50);
  weather.apply(stage, lights, false);
  EXPECT_EQ(weather.surface_rain(), 0.0f);
  EXPECT_GT(weather.rain(), 0.6f);
  EXPECT_FLOAT_EQ(paints.number(1, "rain_amount"), 0.0f);
  EXPECT_FLOAT_EQ(paints.number(1, "rain_clock"), -7.0f);
  EXPECT_FLOAT_EQ(paints.number(1, "wetness"), weather.wetness());
  // A reset turns the materials dry and rainless at once and keeps them.
  weather.reset();
  EXPECT_FLOAT_EQ(paints.number(0, "wetness"), 0.0f);
  EXPECT_EQ(std::get<int>(*paints.value(0, "wet")), 0);
  EXPECT_FLOAT_EQ(paints.number(0, "rain_amount"), 0.0f);
  EXPECT_EQ(paints.taken, 1);
  // A stage scaled to nothing is guarded.
  weather.set_state(0.5f, 0.5f, 0.0);
  weather.apply(engine::Transform2D::from_scale({0, 0}), lights, true);
  EXPECT_FLOAT_EQ(paints.number(0, "world_to_board"), 1000.0f);
}

// The backdrop's count of reflected lamps picks its program: it is 0 while the room is dry (one
// dry program whatever was lit as it dried) but in the backdrop's wet turns, which make the
// program of the lamps that are on, and those lamps again with the first wet frame, even when
// they did not move.
TEST(LumenWeather, TheBackdropReflectsNoLampWhileDryAndItsLampsAgainOnceWet) {
  Paints paints;
  Weather weather(paints.source());
  engine::Node2D root;
  engine::PointLight2D* a = light_at(root, {100, 200}, 0.9f, 4.0f);
  engine::PointLight2D* b = light_at(root, {300, 200}, 0.5f, 2.0f);
  const std::vector<engine::PointLight2D*> lights{a, b};
  const auto count = [&] { return std::get<int>(*paints.value(3, "reflection_count")); };
  const auto wet = [&](int m) { return std::get<int>(*paints.value(m, "wet")); };
  weather.set_state(0.0f, 0.4f, 1.0);
  weather.apply({}, lights, true);
  ASSERT_EQ(count(), 2);
  const std::vector<lumen::LampSample> reflected = weather.reflected_lamps();
  weather.set_state(0.0f, 0.0f, 1.0);
  int turns = 0;
  const int frames = Weather::WARM_FIRST_FRAME + 2 * 4 * Weather::WARM_FRAME_SPACING;
  for (int frame = 0; frame < frames; ++frame) {
    weather.apply({}, lights, true);
    const bool turn = wet(3) == 1;
    turns += turn ? 1 : 0;
    EXPECT_EQ(count(), turn ? 2 : 0) << frame;
  }
  EXPECT_EQ(turns, 2);
  // The falling rain still has the samples.
  EXPECT_EQ(weather.reflected_lamps(), reflected);
  weather.set_state(0.0f, 0.2f, 1.0);
  weather.apply({}, lights, true);
  EXPECT_EQ(wet(3), 1);
  EXPECT_EQ(count(), 2);
  EXPECT_EQ(std::get<std::vector<lumen::LampSample>>(*paints.value(3, "reflection_lamps"))[1],
            (lumen::LampSample{300, 200, 0.5f, 128}));
}

class LumenThunder : public ::testing::Test {
 protected:
  LumenThunder() {
    light = root.add_child(std::make_unique<engine::PointLight2D>());
    engine::Rng rng;
    rng.seed(77);
    thunder = std::make_unique<lumen::Thunder>(*light, rng);
  }
  // Steps of 1/60 s; returns the time until the light came on, or -1.
  double run_until_flash(int combo, double limit, bool animate = true) {
    for (double t = 0.0; t < limit; t += kFrame) {
      thunder->sync(kFrame, combo, kBoard, animate);
      if (light->is_enabled()) return t + kFrame;
    }
    return -1.0;
  }
  static constexpr double kFrame = 1.0 / 60.0;
  static constexpr engine::Rect2 kBoard{36, 300, 592, 592};
  engine::Node2D root;
  engine::PointLight2D* light = nullptr;
  std::unique_ptr<lumen::Thunder> thunder;
};

TEST_F(LumenThunder, TheCloudLightIsHighPaleAndOffAtTheStart) {
  EXPECT_FLOAT_EQ(light->get_height(), 580.0f);
  EXPECT_EQ(light->get_color(), engine::Color::hex_rgb(0xA4C9FF));
  EXPECT_FALSE(light->is_enabled());
  EXPECT_FALSE(thunder->scheduled());
}

TEST_F(LumenThunder, NoFlashBelowComboTwentyFiveNorWithoutMotion) {
  EXPECT_LT(run_until_flash(24, 60.0), 0.0);
  EXPECT_FALSE(thunder->scheduled());
  EXPECT_LT(run_until_flash(80, 60.0, false), 0.0);
  EXPECT_FALSE(thunder->scheduled());
}

TEST_F(LumenThunder, FlashesComeInTimeLastTheirLengthAndCrossTheBoard) {
  const double first = run_until_flash(25, 10.0);
  EXPECT_GE(first, 3.0);
  EXPECT_LE(first, 5.0 + kFrame);
  const engine::Vector2 centre = kBoard.position + kBoard.size * 0.5f;
  for (int flash = 0; flash < 12; ++flash) {
    SCOPED_TRACE(flash);
    const lumen::ThunderPath& path = thunder->path();
    // From beyond one side edge above the middle to beyond the other below it.
    const bool from_left = path.origin.x < centre.x;
    EXPECT_NEAR(std::fabs(path.origin.x - centre.x), 0.68f * 592.0f, 0.01f);
    EXPECT_NEAR(std::fabs(path.destination.x - centre.x), 0.62f * 592.0f, 0.01f);
    EXPECT_EQ(path.destination.x < centre.x, !from_left);
    EXPECT_LT(path.origin.y, centre.y);
    EXPECT_GT(path.destination.y, centre.y);
    EXPECT_GE(path.echo, 0.06f);
    EXPECT_LT(path.echo, 0.22f);
    // It lights for 0.94 s and sweeps wider than the board.
    double lit = 0.0;
    while (light->is_enabled()) {
      EXPECT_GE(light->get_texture_scale() * 64.0f, 15.6f * 64.0f);
      thunder->sync(kFrame, 50, kBoard, true);
      lit += kFrame;
    }
    EXPECT_NEAR(lit, 0.94, 2 * kFrame);
    // The next comes 6 to 11 s after this one began, as drawn at combo 25 for the first; the
    // storm of combo 50 draws 4 to 9 s.
    const double wait = run_until_flash(50, 12.0) + lit;
    EXPECT_GE(wait, (flash == 0 ? 6.0 : 4.0) - kFrame);
    EXPECT_LE(wait, (flash == 0 ? 11.0 : 9.0) + kFrame);
  }
}

TEST_F(LumenThunder, AComboDropReducedMotionOrGameOverPutTheLightOutAtOnce) {
  struct Case {
    const char* name;
    int combo;
    bool animate;
  };
  const Case stops[] = {{"combo drop", 24, true}, {"reduced motion or game over", 60, false}};
  for (const Case& c : stops) {
    SCOPED_TRACE(c.name);
    ASSERT_GT(run_until_flash(30, 6.0), 0.0);
    thunder->sync(kFrame, 30, kBoard, true);
    ASSERT_TRUE(light->is_enabled());
    thunder->sync(kFrame, c.combo, kBoard, c.animate);
    EXPECT_FALSE(light->is_enabled());
    EXPECT_FALSE(thunder->scheduled());
    // Back in the storm, the first flash is again 3 to 5 s away.
    const double again = run_until_flash(30, 6.0);
    EXPECT_GE(again, 3.0);
  }
}

class LumenStageWeather : public ::testing::Test {
 protected:
  LumenStageWeather() {
    tree.set_headless(true);
    tree.set_viewport_size({664, 1230});
    stage = tree.get_root()->add_child(std::make_unique<lumen::LumenLighting>());
    stage->seed_thunder(5);
    play.board_position = {37, 300};
    play.model = &model;
    play.completion_highlight_indices = &highlights;
  }
  engine::SceneTree tree;
  lumen::LumenLighting* stage = nullptr;
  board::BoardModel model;
  std::vector<int> highlights;
  lumen::LumenPlay play;
};

TEST_F(LumenStageWeather, TheRainFallsOverTheWholeViewOnceItRainsAndRelaysOnlyOnRealMoves) {
  stage->sync(play, 0.1, true);
  EXPECT_EQ(stage->falling_rain(), nullptr);
  play.combo_level = 50;
  for (int i = 0; i < 3; ++i) stage->sync(play, 0.1, true);
  lumen::FallingRain* rain = stage->falling_rain();
  ASSERT_NE(rain, nullptr);
  EXPECT_TRUE(rain->is_visible());
  EXPECT_EQ(rain->get_z_index(), 22);
  EXPECT_EQ(rain->get_light_mask() & lumen::ART_RECEIVER_MASK, 0u);
  EXPECT_EQ(rain->bounds(), engine::Rect2(0, 0, 664, 1230));
  EXPECT_EQ(rain->get_instance_count(), 2992);
  EXPECT_EQ(std::get<std::vector<int>>(*rain->paint()->get_shader_parameter("first_cell")),
            (std::vector<int>{-8, -8}));
  EXPECT_EQ(std::get<int>(*rain->paint()->get_shader_parameter("columns")), 44);
  EXPECT_EQ(std::get<engine::Vector2>(*rain->paint()->get_shader_parameter("camera_center")),
            engine::Vector2(332, 615));
  EXPECT_GT(rain->falling_drops(), 0);
  EXPECT_EQ(rain->get_visible_instance_count(), rain->falling_drops());
  const float clock = std::get<float>(*rain->paint()->get_shader_parameter("rain_clock"));
  EXPECT_FLOAT_EQ(clock, float(stage->weather().clock()));
  EXPECT_EQ(std::get<engine::Vector2>(*rain->paint()->get_shader_parameter("wind")),
            lumen::FallingRain::wind_at(stage->weather().clock(), stage->weather().surface_rain()));
  // A view moved by one cell keeps the grid; further, or resized, it is laid again.
  const int laid = rain->layouts();
  stage->set_position({-24, 0});
  stage->sync(play, 0.0, true);
  EXPECT_EQ(rain->layouts(), laid);
  stage->set_position({-25, 0});
  stage->sync(play, 0.0, true);
  EXPECT_EQ(rain->layouts(), laid + 1);
  tree.set_viewport_size({664, 1240});
  stage->sync(play, 0.0, true);
  EXPECT_EQ(rain->layouts(), laid + 2);
  // Switched off, under reduced motion or after a reset it hides.
  stage->falling_rain_enabled = false;
  stage->sync(play, 0.0, true);
  EXPECT_FALSE(rain->is_visible());
  stage->falling_rain_enabled = true;
  play.reduced_motion = true;
  stage->sync(play, 0.0, true);
  EXPECT_FALSE(rain->is_visible());
  play.reduced_motion = false;
  stage->sync(play, 0.0, true);
  EXPECT_TRUE(rain->is_visible());
  stage->reset();
  EXPECT_FALSE(rain->is_visible());
}

TEST_F(LumenStageWeather, TheFiveSamplesFollowTheStageLightsAndTheThunderStopsAtGameOver) {
  play.combo_level = 50;
  // Two single lamps light board lights 1 and 2; the third is off.
  for (int cell : {0, 20}) {
    model.occupied[std::size_t(cell)] = true;
    model.placed_colors[std::size_t(cell)] = engine::Color(1, 1, 1, 1);
  }
  bool flashed = false;
  for (int i = 0; i < 60 * 6 && !flashed; ++i) {
    stage->sync(play, 1.0 / 60.0, true);
    flashed = stage->cloud_light()->is_enabled();
  }
  ASSERT_TRUE(flashed);
  const std::vector<lumen::LampSample>& lamps = stage->weather().reflected_lamps();
  ASSERT_EQ(lamps.size(), 5u);
  const engine::PointLight2D& second = *stage->board_lights()[1];
  EXPECT_EQ(lamps[1], (lumen::LampSample{37 + 4 * 74 + 36, 300 + 2 * 74 + 36, second.get_energy(),
                                         second.get_texture_scale() * 64}));
  EXPECT_GT(lamps[1][2], 0.0f);
  EXPECT_EQ(lamps[0], lumen::Weather::lamp_sample(stage->board_lights()[0]));
  EXPECT_EQ(lamps[2], (lumen::LampSample{0, 0, 0, 0}));
  EXPECT_EQ(lamps[4][0], stage->cloud_light()->get_position().x);
  // The game ends: the flash goes out in the same frame and the weather dries toward combo 0.
  play.game_over = true;
  stage->sync(play, 1.0 / 60.0, true);
  EXPECT_FALSE(stage->cloud_light()->is_enabled());
  const float wet = stage->weather().wetness();
  stage->sync(play, 0.1, true);
  EXPECT_LT(stage->weather().wetness(), wet);
  EXPECT_FLOAT_EQ(stage->weather_wetness(), stage->weather().wetness());
}

TEST_F(LumenStageWeather, ThePreviewShowsOnlyForALegalTargetThatCompletesLines) {
  stage->sync(play, 1.0 / 60.0, true);
  EXPECT_EQ(stage->clear_preview(), nullptr);
  highlights = {24, 25, 26, 27, 28, 29, 30, 31};
  play.active_piece = 1;
  play.preview_is_valid = true;
  stage->sync(play, 1.0 / 60.0, true);
  lumen::ClearPreview* preview = stage->clear_preview();
  ASSERT_NE(preview, nullptr);
  EXPECT_TRUE(preview->is_visible());
  EXPECT_EQ(preview->get_z_index(), 10);
  EXPECT_EQ(preview->get_position(), engine::Vector2(37, 300));
  EXPECT_EQ(preview->layout().quads.size(), 9u);
  EXPECT_EQ(preview->relayouts(), 1);
  // The same list on the next frames: no new layout and no redraw.
  preview->update_draw_commands();
  for (int i = 0; i < 3; ++i) stage->sync(play, 1.0 / 60.0, true);
  EXPECT_EQ(preview->relayouts(), 1);
  EXPECT_FALSE(preview->is_redraw_queued());
  struct Case {
    const char* name;
    int piece;
    bool valid;
    std::vector<int> list;
  };
  const Case hidden[] = {{"released", -1, false, {}},
                         {"illegal target", 1, false, {}},
                         {"completes nothing", 1, true, {}}};
  for (const Case& c : hidden) {
    SCOPED_TRACE(c.name);
    play.active_piece = c.piece;
    play.preview_is_valid = c.valid;
    highlights = c.list;
    stage->sync(play, 1.0 / 60.0, true);
    EXPECT_FALSE(preview->is_visible());
  }
  // Shown again with the list it last drew: nothing is laid out anew.
  highlights = {24, 25, 26, 27, 28, 29, 30, 31};
  play.active_piece = 0;
  play.preview_is_valid = true;
  stage->sync(play, 1.0 / 60.0, true);
  EXPECT_TRUE(preview->is_visible());
  EXPECT_EQ(preview->relayouts(), 1);
  // Reduced motion writes `animate` once per change.
  EXPECT_EQ(preview->paint()->get_shader_parameter("animate"), nullptr);
  play.reduced_motion = true;
  stage->sync(play, 1.0 / 60.0, true);
  EXPECT_FALSE(std::get<bool>(*preview->paint()->get_shader_parameter("animate")));
  preview->paint()->set_shader_parameter("animate", 5);
  stage->sync(play, 1.0 / 60.0, true);
  EXPECT_EQ(std::get<int>(*preview->paint()->get_shader_parameter("animate")), 5);
  play.reduced_motion = false;
  stage->sync(play, 1.0 / 60.0, true);
  EXPECT_TRUE(std::get<bool>(*preview->paint()->get_shader_parameter("animate")));
  stage->reset();
  EXPECT_FALSE(preview->is_visible());
}

}  // namespace
