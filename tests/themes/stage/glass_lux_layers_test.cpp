// The glass and lux layers on a play screen without the game node: which underlay and screen
// copies each look shows and how much of the screen the hand copy takes, the fragment pool's
// limit, the feeding of every material with motion, hand and impact light, the tile faces of the
// glass and lux looks, and a minimised window that must never send a non-finite value to a
// shader.

#include "themes/stage/glass_lux_layers.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <variant>

#include "fake_play.hpp"
#include "game/tiles/board_tile.hpp"
#include "log_counter.hpp"
#include "themes/art/opal/glass_art.hpp"
#include "themes/art/shared/glass_fragments.hpp"
#include "themes/art/shared/lux_art.hpp"
#include "themes/chrom/chrome_rules.hpp"
#include "themes/chrom/reflection/chrome_reflection.hpp"
#include "themes/chrom/theme.hpp"
#include "themes/glitch/theme.hpp"
#include "themes/opal/theme.hpp"
#include "themes/shared/glass_lux_rules.hpp"
#include "themes/stage/look_stage_layers.hpp"

namespace themes::testing {
namespace {

constexpr double kFrame = 1.0 / 60.0;

float param_float(const engine::ShaderMaterial& m, std::string_view name) {
  const engine::ShaderValue* value = m.get_shader_parameter(name);
  if (value == nullptr) return NAN;
  if (const float* f = std::get_if<float>(value)) return *f;
  return NAN;
}

// Every float a parameter holds is finite (textures and flags have none).
bool all_finite(const engine::ShaderMaterial& m, std::string* bad) {
  for (const auto& [name, value] : m.parameters()) {
    bool ok = true;
    std::visit(
        [&ok](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, float>) {
            ok = std::isfinite(v);
          } else if constexpr (std::is_same_v<T, engine::Vector2>) {
            ok = std::isfinite(v.x) && std::isfinite(v.y);
          } else if constexpr (std::is_same_v<T, engine::ShaderVec3> ||
                               std::is_same_v<T, engine::ShaderVec4>) {
            for (float f : v) ok = ok && std::isfinite(f);
          } else if constexpr (std::is_same_v<T, engine::Color>) {
            ok = std::isfinite(v.r) && std::isfinite(v.g) && std::isfinite(v.b) &&
                 std::isfinite(v.a);
          } else if constexpr (std::is_same_v<T, std::vector<engine::ShaderVec4>>) {
            for (const auto& e : v)
              for (float f : e) ok = ok && std::isfinite(f);
          }
        },
        value);
    if (!ok) {
      *bad = name;
      return false;
    }
  }
  return true;
}

class GlassLuxLayersTest : public ::testing::Test {
 protected:
  GlassLuxLayersTest() : stage(play.context()) {
    play.view.mode = "play";
  }
  void show(int look) {
    play.view.show_look(look);
    stage.sync(kFrame);
  }
  void hold(engine::Vector2 center) {
    play.view.held.slot = 1;
    play.view.held.center = center;
  }
  GlassLuxLayers& layers() { return stage.glass_layers(); }
  FakePlay play;
  LookStageLayers stage;
};

TEST_F(GlassLuxLayersTest, EachLookShowsItsUnderlayAndTheCopiesItNeeds) {
  show(OpalTheme::ID);
  EXPECT_TRUE(layers().glass_floor()->is_visible());
  EXPECT_EQ(layers().glass_floor()->get_material(), GlassArt::floor_material());
  EXPECT_EQ(layers().glass_floor()->get_position(), play.view.board_origin);
  EXPECT_EQ(layers().glass_floor()->get_size(), engine::Vector2(590, 590));
  EXPECT_FALSE(layers().lux_floor()->is_visible());
  EXPECT_TRUE(layers().background_copy()->is_visible());
  EXPECT_FALSE(layers().hand_copy()->is_visible());
  EXPECT_EQ(layers().background_copy()->get_z_index(), -1);
  EXPECT_EQ(layers().hand_copy()->get_z_index(), 19);
  EXPECT_EQ(layers().background_copy()->get_name(), "GlassBackgroundCopy");
  EXPECT_EQ(layers().hand_copy()->get_name(), "GlassDragCopy");
  hold({300, 900});
  stage.sync(kFrame);
  EXPECT_TRUE(layers().hand_copy()->is_visible());

  for (int look : {ChromeTheme::ID, HoloTheme::ID, GlitchTheme::ID}) {
    show(look);
    const int kind = play.view.record.lux;
    EXPECT_FALSE(layers().glass_floor()->is_visible()) << look;
    EXPECT_TRUE(layers().lux_floor()->is_visible()) << look;
    // Chrome's underlay leaves its mirror to the patch over it (below).
    EXPECT_EQ(layers().lux_floor()->get_material(),
              kind == 1 ? LuxArt::clear_mirror_floor() : LuxArt::get_material(kind, true))
        << look;
    // Lux shaders never read the screen: no copies unless glass fragments still fly.
    EXPECT_FALSE(layers().background_copy()->is_visible()) << look;
    EXPECT_FALSE(layers().hand_copy()->is_visible()) << look;
  }
  // Glass fragments in flight keep the copy on after a change away from Opal.
  layers().glass_shatter({100, 400}, engine::Color(1, 0, 0, 1), 0.0);
  stage.sync(kFrame);
  EXPECT_TRUE(layers().background_copy()->is_visible());
  show(0);
  EXPECT_FALSE(layers().lux_floor()->is_visible());
}

// The Chrome underlay is drawn without reading its mirror, and the parts of it where the
// mirror holds anything again over it with the read: those parts in the underlay's own units,
// cut to the board; the whole board until told, or while the screen cannot be measured.
TEST_F(GlassLuxLayersTest, TheChromeUnderlayReadsItsMirrorOnlyWhereItIsTold) {
  show(HoloTheme::ID);
  EXPECT_TRUE(layers().floor_mirror_patches().empty());
  show(ChromeTheme::ID);
  const auto screen = [&](engine::Vector2 board_point) {
    return *play.view.screen_point(play.view.board_origin + board_point);
  };
  const auto expect_patches = [&](const std::vector<engine::Rect2>& expected) {
    const std::vector<engine::Rect2> patches = layers().floor_mirror_patches();
    ASSERT_EQ(patches.size(), expected.size());
    for (std::size_t i = 0; i < patches.size(); ++i) {
      EXPECT_NEAR(patches[i].position.x, expected[i].position.x, 0.01f);
      EXPECT_NEAR(patches[i].position.y, expected[i].position.y, 0.01f);
      EXPECT_NEAR(patches[i].size.x, expected[i].size.x, 0.01f);
      EXPECT_NEAR(patches[i].size.y, expected[i].size.y, 0.01f);
    }
  };
  layers().show_floor_mirror({engine::Rect2(0, 0, 1, 1)});
  expect_patches({engine::Rect2(0, 0, 590, 590)});
  layers().show_floor_mirror({});
  expect_patches({});
  const engine::Vector2 a = screen({74, 148}), b = screen({222, 222});
  const engine::Vector2 c = screen({500, -40}), d = screen({640, 60});
  layers().show_floor_mirror({engine::Rect2(a, b - a), engine::Rect2(c, d - c)});
  expect_patches({engine::Rect2(74, 148, 148, 74), engine::Rect2(500, 0, 90, 60)});
  play.tree.set_viewport_size({0, 0});
  layers().show_floor_mirror({engine::Rect2(a, b - a)});
  expect_patches({engine::Rect2(0, 0, 590, 590)});
}

// A pane reads the copies at most 0.16 of its side beyond itself, and none is larger on screen
// than a held piece's cell (1.1 of a board cell): both copies take what their readers cover,
// grown by more than that and less than half a cell, through the host's place and scale on
// screen. Unmeasured, or for the water look's panes, all of the screen.
TEST_F(GlassLuxLayersTest, TheCopiesTakeWhatThePanesCoverAndAsFarAsTheyBend) {
  show(OpalTheme::ID);
  play.view.host_position = {20, 10};
  play.view.scale = 0.9f;
  hold({273, 886});
  stage.sync(kFrame);
  const float cell = 74.0f * 0.9f;
  for (const engine::ScreenCopy* copy : {layers().background_copy(), layers().hand_copy()}) {
    ASSERT_TRUE(copy->is_visible());
    EXPECT_FALSE(copy->get_region().has_area());
    EXPECT_GE(copy->reader_reach(), 0.16f * 1.1f * cell);
    EXPECT_LT(copy->reader_reach(), 0.5f * cell);
  }

  play.view.viewport = {0, 0};
  stage.sync(kFrame);
  EXPECT_LT(layers().background_copy()->reader_reach(), 0.0f);
  EXPECT_LT(layers().hand_copy()->reader_reach(), 0.0f);

  play.view.viewport = {664, 1230};
  show(WaterTheme::ID);
  hold({273, 886});
  stage.sync(kFrame);
  EXPECT_LT(layers().background_copy()->reader_reach(), 0.0f);
  EXPECT_LT(layers().hand_copy()->reader_reach(), 0.0f);
}

TEST_F(GlassLuxLayersTest, ASixtyFourCellClearFillsThePoolAndMoreWaitsForRoom) {
  show(OpalTheme::ID);
  GlassBreakFX& breaker = *layers().glass_breaker();
  for (int cell = 0; cell < 64; ++cell) {
    breaker.shatter(play.view.cell_center(cell), engine::Color(0.2f, 0.8f, 1, 1),
                    0.01 * (cell % 8));
  }
  ASSERT_EQ(breaker.fragments().size(), 256u);
  EXPECT_EQ(breaker.get_visible_instance_count(), 256);
  // The four quarters of cell 0: 17 units out towards its corners, waiting their delay.
  const engine::Vector2 c0 = play.view.cell_center(0);
  EXPECT_EQ(breaker.fragments()[0].p, c0 + engine::Vector2(-17, -17));
  EXPECT_EQ(breaker.fragments()[3].p, c0 + engine::Vector2(17, 17));
  for (const GlassFragment& f : breaker.fragments()) {
    EXPECT_GE(f.life, 0.19);
    EXPECT_LE(f.life, 0.28);
    EXPECT_LE(std::fabs(f.spin), 6.0f);
  }
  breaker.shatter(c0, engine::Color(1, 1, 1, 1), 0.0);
  EXPECT_EQ(breaker.fragments().size(), 256u);  // none added before some end
  play.frames(1, 0.2);  // the undelayed quarters are near their end, none gone yet
  play.frames(1, 0.1);
  ASSERT_LT(breaker.fragments().size(), 256u);
  const std::size_t left = breaker.fragments().size();
  breaker.shatter(c0, engine::Color(1, 1, 1, 1), 0.0);
  EXPECT_EQ(breaker.fragments().size(), std::min<std::size_t>(256, left + 4));
  play.frames(10, 0.1);
  EXPECT_TRUE(breaker.fragments().empty());
  EXPECT_EQ(breaker.get_visible_instance_count(), 0);
}

// Every lux material takes the held piece's light as it is, but for the chrome paints, which
// the chrome reflection gives its own smoothed light after the feed.
TEST_F(GlassLuxLayersTest, MaterialsGetHandAndImpactLightWhileMoving) {
  show(ChromeTheme::ID);
  LuxArt::get_material(1);  // the tray's tiles would have asked for it
  LuxArt::get_material(3);  // and a Glitch tube, once that look has shown
  hold({300, 900});
  layers()._lux_impulse({300, 600}, 6);
  stage.sync(kFrame);
  const engine::ShaderMaterial& tube = *LuxArt::get_material(3);
  EXPECT_FLOAT_EQ(param_float(tube, "motion"), 1.0f);
  EXPECT_FLOAT_EQ(param_float(tube, "impact_power"), 2.0f);
  EXPECT_NEAR(param_float(tube, "impact_age"), kFrame, 1e-6);
  const auto raw = std::get<engine::ShaderVec3>(*tube.get_shader_parameter("hand"));
  EXPECT_NEAR(raw[0], 300.0f / 664.0f, 1e-6);
  EXPECT_NEAR(raw[1], 900.0f / 1230.0f, 1e-6);
  EXPECT_FLOAT_EQ(raw[2], 1.0f);
  const ChromeHand smoothed = stage.chrome().hand();
  ASSERT_LT(smoothed.z, 0.5f);  // a frame into the hold it has come only part of the way
  for (const std::shared_ptr<engine::ShaderMaterial>& chrome :
       {LuxArt::get_material(1), LuxArt::get_material(1, true), LuxArt::clear_mirror_floor()}) {
    const auto hand = std::get<engine::ShaderVec3>(*chrome->get_shader_parameter("hand"));
    EXPECT_FLOAT_EQ(hand[0], smoothed.x);
    EXPECT_FLOAT_EQ(hand[1], smoothed.y);
    EXPECT_FLOAT_EQ(hand[2], smoothed.z);
    EXPECT_FLOAT_EQ(param_float(*chrome, "impact_power"), 2.0f);
  }

  show(OpalTheme::ID);
  layers()._glass_impulse({300, 600}, 6);
  stage.sync(kFrame);
  const engine::ShaderMaterial& glass = *GlassArt::surface();
  EXPECT_FLOAT_EQ(param_float(glass, "impact_power"), 1.45f);
  EXPECT_FLOAT_EQ(param_float(*GlassArt::floor_material(), "impact_power"), 1.45f);
  // Both glass programs draw the ring while it runs out, and leave it out once it has; the
  // held piece's glow the same while it is held.
  const auto shown = [](const engine::ShaderMaterial& m, const char* light) {
    return std::get<int>(*m.get_shader_parameter(light));
  };
  const engine::ShaderMaterial* const glass_floor = GlassArt::floor_material().get();
  for (const engine::ShaderMaterial* m : {&glass, glass_floor}) {
    EXPECT_EQ(shown(*m, "ring_shown"), 1);
    EXPECT_EQ(shown(*m, "hand_shown"), 1);
  }
  for (int i = 0; i < 60; ++i) {
    play.frames(1);
    stage.sync(kFrame);
  }
  for (const engine::ShaderMaterial* m : {&glass, glass_floor}) {
    EXPECT_EQ(shown(*m, "ring_shown"), 0);
    EXPECT_EQ(shown(*m, "hand_shown"), 1);
  }

  // Under reduced motion nothing starts, and every material stands still without light.
  play.view.reduced = true;
  layers()._glass_impulse({100, 100}, 1);
  const ImpactLight before = layers().glass_impact();
  const double clock = layers().lux_clock();
  for (int i = 0; i < 5; ++i) stage.sync(kFrame);
  EXPECT_EQ(layers().glass_impact().origin, before.origin);
  EXPECT_DOUBLE_EQ(layers().lux_clock(), clock);
  for (const auto& [key, m] : LuxArt::materials()) {
    EXPECT_FLOAT_EQ(param_float(*m, "motion"), 0.0f) << key;
    EXPECT_FLOAT_EQ(param_float(*m, "impact_power"), 0.0f) << key;
  }
  // (The glass materials' motion is the combo-light sync's.)
  for (const engine::ShaderMaterial* m : {GlassArt::surface().get(), GlassArt::floor_material().get()}) {
    EXPECT_FLOAT_EQ(param_float(*m, "impact_power"), 0.0f);
    const auto h = std::get<engine::ShaderVec3>(*m->get_shader_parameter("hand_light"));
    EXPECT_FLOAT_EQ(h[2], 0.0f);
    EXPECT_EQ(shown(*m, "hand_shown"), 0);
  }
  // The round reset puts both lights out and empties both pools.
  play.view.reduced = false;
  layers().glass_shatter({100, 400}, engine::Color(1, 0, 0, 1), 0.0);
  stage.round_reset();
  EXPECT_TRUE(layers().glass_breaker()->fragments().empty());
  EXPECT_DOUBLE_EQ(layers().glass_impact().age, 2.0);
  EXPECT_FLOAT_EQ(layers().lux_impact().power, 0.0f);
}

// The programs with the ring or the glow are the look's effect warm-up's to make: from the
// glass's first frame on, with no placement and no held piece, both glass materials draw with
// the program that leaves both out, however often a frame syncs.
TEST_F(GlassLuxLayersTest, TheGlassFirstFramesDrawTheUnlitProgramWhileNothingLightsIt) {
  show(OpalTheme::ID);
  for (int frame = 0; frame < 10; ++frame) {
    for (const engine::ShaderMaterial* m :
         {GlassArt::surface().get(), GlassArt::floor_material().get()}) {
      EXPECT_EQ(std::get<int>(*m->get_shader_parameter("ring_shown")), 0) << frame;
      EXPECT_EQ(std::get<int>(*m->get_shader_parameter("hand_shown")), 0) << frame;
    }
    play.frames(1);
    stage.sync(kFrame);
    stage.sync(kFrame);
  }
}

// Every frame each Glitch tube face takes the program of a steady frame exactly where the
// flicker rule can tell its brightness, the other one elsewhere; over a few seconds of play
// both come up.
TEST_F(GlassLuxLayersTest, TubeFacesFollowTheirFlickerFrameByFrame) {
  show(GlitchTheme::ID);
  const std::shared_ptr<engine::ShaderMaterial> tubes[] = {LuxArt::get_material(3, false, false, 1),
                                                           LuxArt::get_material(3, false, false, 6)};
  int steady = 0, worked_out = 0;
  for (int frame = 0; frame < 240; ++frame) {
    stage.sync(kFrame);
    for (const auto& tube : tubes) {
      const std::optional<float> live = steady_tube_live(
          tube->number("clock"), tube->number("motion"), tube->number("tube_seed"));
      ASSERT_EQ(tube->number("tube_steady"), live ? 1.0f : 0.0f) << frame;
      if (live) {
        EXPECT_FLOAT_EQ(tube->number("tube_live"), *live) << frame;
      }
      (live ? steady : worked_out) += 1;
    }
  }
  EXPECT_GT(steady, 0);
  EXPECT_GT(worked_out, 0);
  // The underlay keeps its one program.
  EXPECT_EQ(LuxArt::get_material(3, true)->get_shader_parameter("tube_steady"), nullptr);
}

TEST_F(GlassLuxLayersTest, GlassAndLuxTilesWearTheirFaces) {
  const auto tile_of = [](int look_id, int variant) {
    const game::TileLook look = game::TileLook::from(
        ThemeCatalog::resolve(look_id, BOARD_LOOKS[std::size_t(look_id)]), look_id);
    auto tile = game::make_square(engine::Color(0.2f, 0.6f, 0.9f, 0.5f), true, look);
    tile->material_variant = variant;
    tile->visual_key.reset();
    tile->geometry_key.reset();
    game::set_square_geometry(*tile, true, game::NEIGHBOR_RIGHT, look);
    game::set_square_visual(*tile, engine::Color(0.2f, 0.6f, 0.9f, 0.5f), true, look);
    return tile;
  };
  const auto opal = tile_of(OpalTheme::ID, 2);
  EXPECT_EQ(opal->gradient_face()->get_material(), GlassArt::surface());
  EXPECT_EQ(opal->gradient_face()->get_texture(), GlassArt::face_texture());
  EXPECT_FLOAT_EQ(opal->gradient_face()->get_self_modulate().a, 0.5f);
  EXPECT_FALSE(opal->top_bevel()->is_visible());
  EXPECT_FALSE(opal->outline()->is_visible());
  EXPECT_FALSE(opal->gleam()->is_visible());
  // Bridged to its right neighbour the pane stretches over all 74 units.
  EXPECT_EQ(opal->face()->get_size(), engine::Vector2(74, 72));
  EXPECT_EQ(opal->gradient_face()->get_size(), engine::Vector2(74, 72));

  const auto chrome = tile_of(ChromeTheme::ID, 5);
  EXPECT_EQ(chrome->gradient_face()->get_material(), LuxArt::get_material(1));
  for (int variant = 0; variant < 8; ++variant) {
    const auto tube = tile_of(GlitchTheme::ID, variant);
    EXPECT_EQ(tube->gradient_face()->get_material(),
              LuxArt::get_material(3, false, false, variant))
        << variant;
    EXPECT_EQ(tube->gradient_face()->get_position(), engine::Vector2(-12, -12));
    EXPECT_EQ(tube->gradient_face()->get_size(), tube->face()->get_size() + engine::Vector2(24, 24));
  }
  EXPECT_NE(LuxArt::get_material(3, false, false, 1), LuxArt::get_material(3, false, false, 2));
}

// In the Chrome look the board's four corner cells wear their own copies of the chrome face,
// clipped to the board's rounded corner; every other cell and the tray's tiles the shared one.
// The copies are fed with the other lux materials and take the smoothed hand after them.
TEST_F(GlassLuxLayersTest, ChromeCornerCellsWearTheirOwnFaces) {
  show(ChromeTheme::ID);
  const game::TileLook look = game::TileLook::from(play.view.record, ChromeTheme::ID);
  const auto face_of = [&](std::optional<int> cell) {
    auto tile = game::make_square(engine::Color(0.8f, 0.8f, 0.9f, 1), true, look);
    tile->board_index = cell;
    tile->visual_key.reset();
    game::set_square_visual(*tile, engine::Color(0.8f, 0.8f, 0.9f, 1), true, look);
    return tile->gradient_face()->get_material();
  };
  const std::shared_ptr<engine::Material> shared = LuxArt::get_material(1);
  std::vector<std::shared_ptr<engine::Material>> corners;
  for (int cell : {0, 7, 56, 63}) {
    corners.push_back(face_of(cell));
    EXPECT_NE(corners.back(), shared) << cell;
  }
  ASSERT_EQ(stage.chrome().corner_paints().size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(corners[i], stage.chrome().corner_paints()[i]) << i;
    EXPECT_FLOAT_EQ(stage.chrome().corner_paints()[i]->number("clip_board"), 1.0f) << i;
  }
  for (std::optional<int> cell : {std::optional<int>(1), std::optional<int>(8),
                                  std::optional<int>(62), std::optional<int>()}) {
    EXPECT_EQ(face_of(cell), shared) << cell.value_or(-1);
  }
  hold({300, 900});
  layers()._lux_impulse({300, 600}, 2);
  for (int i = 0; i < 3; ++i) stage.sync(kFrame);
  const ChromeHand hand = stage.chrome().hand();
  for (const auto& corner : stage.chrome().corner_paints()) {
    EXPECT_FLOAT_EQ(param_float(*corner, "clock"), float(layers().lux_clock()));
    EXPECT_FLOAT_EQ(param_float(*corner, "motion"), 1.0f);
    EXPECT_FLOAT_EQ(param_float(*corner, "energy"), layers().reflection_energy());
    EXPECT_FLOAT_EQ(param_float(*corner, "impact_power"), lux_impulse_power(2));
    EXPECT_NEAR(param_float(*corner, "impact_age"), 3 * kFrame, 1e-6);
    const auto h = std::get<engine::ShaderVec3>(*corner->get_shader_parameter("hand"));
    EXPECT_FLOAT_EQ(h[2], hand.z);
  }
}

TEST_F(GlassLuxLayersTest, AMinimisedWindowSendsNoNonFiniteValueAndPlayResumes) {
  plinvor::test::LogCounter log;
  for (int look : {OpalTheme::ID, ChromeTheme::ID, HoloTheme::ID, GlitchTheme::ID}) {
    show(look);
    hold({300, 900});
    layers().glass_shatter({100, 400}, engine::Color(1, 0, 0, 1), 0.0);
    play.view.viewport = {0, 0};
    play.tree.set_viewport_size({0, 0});
    for (int i = 0; i < 100; ++i) {
      if (i == 50) {
        layers()._glass_impulse({300, 600}, 2);
        layers()._lux_impulse({300, 600}, 2);
      }
      stage.sync(kFrame);
      play.frames(1);
    }
    std::vector<std::shared_ptr<engine::ShaderMaterial>> all{GlassArt::surface(),
                                                             GlassArt::floor_material()};
    for (const auto& [key, m] : LuxArt::materials()) all.push_back(m);
    if (stage.stage_material()) all.push_back(stage.stage_material());
    for (const auto& m : all) {
      std::string bad;
      EXPECT_TRUE(all_finite(*m, &bad)) << "look " << look << ": " << bad;
    }
    // The next size brings the light back to where the piece is.
    play.view.viewport = {664, 1230};
    play.tree.set_viewport_size({664, 1230});
    stage.sync(kFrame);
    EXPECT_NEAR(layers().hand_light()[0], 300.0f / 664.0f, 1e-6) << look;
    EXPECT_NEAR(layers().hand_light()[1], 900.0f / 1230.0f, 1e-6) << look;
    play.view.held.slot = -1;
  }
  EXPECT_EQ(log.all(), 0);
}

}  // namespace
}  // namespace themes::testing
