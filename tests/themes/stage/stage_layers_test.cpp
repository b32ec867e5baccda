// The stage layers' per-frame sync on a play screen without the game node: what shows outside
// play, the tray pieces' remembered visibility, the ambient clock and motion, a backdrop that
// stays on screen while the play screen shakes, the material each look wears, the clarity band
// and the surface impulses that reach the Neon and Apricot backdrops.

#include "themes/stage/look_stage_layers.hpp"
#include "themes/lumen/materials/lumen_art.hpp"
#include "themes/vezodarer/materials/butter_art.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <variant>

#include "fake_play.hpp"
#include "themes/art/glitch/neon_streaks.hpp"
#include "themes/art/porzellan/floral_blooms.hpp"
#include "themes/art/shared/stage_materials.hpp"
#include "themes/art/shared/velvet_backdrop.hpp"
#include "themes/art/wasser/water_art.hpp"
#include "themes/bleistift/view/pencil_view.hpp"
#include "themes/graphit/toybox/toybox_stage.hpp"
#include "themes/shared/combo_visuals.hpp"
#include "themes/stage/glass_lux_layers.hpp"
#include "themes/stage/stage_backdrop_rect.hpp"
#include "engine/render/style_box.hpp"
#include "themes/pluesch/stage/plush_stage.hpp"
#include "themes/retro-handheld/retro_rules.hpp"
#include "themes/retro-handheld/stage/retro_stage.hpp"
#include "themes/retro-handheld/stage/retro_tiles.hpp"
#include "engine/render/texture.hpp"
#include "game/tiles/tile_look.hpp"
#include "log_counter.hpp"

namespace themes::testing {
namespace {

constexpr double kFrame = 1.0 / 60.0;

float param_float(const engine::ShaderMaterial& m, std::string_view name) {
  const engine::ShaderValue* value = m.get_shader_parameter(name);
  if (value == nullptr) return NAN;
  if (const float* f = std::get_if<float>(value)) return *f;
  return NAN;
}

engine::Vector2 param_vec2(const engine::ShaderMaterial& m, std::string_view name) {
  const engine::ShaderValue* value = m.get_shader_parameter(name);
  if (value == nullptr) return {NAN, NAN};
  return std::get<engine::Vector2>(*value);
}

std::vector<engine::ShaderVec4> param_impulses(const engine::ShaderMaterial& m) {
  const engine::ShaderValue* value = m.get_shader_parameter("impulses");
  if (value == nullptr) return {};
  return std::get<std::vector<engine::ShaderVec4>>(*value);
}

class StageLayers : public ::testing::Test {
 protected:
  StageLayers() : stage(play.context()) {}
  // A 610-unit frame panel of the test's own in place of the view's, in play.
  engine::Panel* own_frame() {
    auto* frame = play.host->add_child(std::make_unique<engine::Panel>());
    frame->set_size({610, 610});
    play.view.frame->hide();
    play.view.frame = frame;
    play.view.mode = "play";
    return frame;
  }
  FakePlay play;
  LookStageLayers stage;
};

TEST_F(StageLayers, ThePlayScreenShowsOnlyWhilePlaying) {
  struct Case {
    const char* mode;
    bool settings_from_game;
    bool shown;
  };
  for (const Case& c : {Case{"home", false, false}, Case{"loading", false, false},
                        Case{"play", false, true}, Case{"result", false, true},
                        Case{"home", true, true}}) {
    play.view.mode = c.mode;
    play.view.settings_from_game = c.settings_from_game;
    stage.sync(0.0);
    SCOPED_TRACE(std::string(c.mode) + (c.settings_from_game ? " (settings open)" : ""));
    for (engine::CanvasItem* item :
         {static_cast<engine::CanvasItem*>(play.view.board),
          static_cast<engine::CanvasItem*>(play.view.frame),
          static_cast<engine::CanvasItem*>(play.view.hud.score_label),
          static_cast<engine::CanvasItem*>(play.view.hud.best_group),
          static_cast<engine::CanvasItem*>(play.view.hud.multiplier_badge)}) {
      EXPECT_EQ(item->is_visible(), c.shown) << item->get_name();
    }
  }
}

TEST_F(StageLayers, TrayPiecesHideOnTheHomePageAndComeBackAsTheyWere) {
  play.view.mode = "play";
  play.view.pieces[1]->hide();  // e.g. the piece just lifted away
  stage.sync(0.0);
  play.view.mode = "home";
  stage.sync(0.0);
  stage.sync(0.0);  // a second frame must not overwrite what was remembered
  for (engine::Control* piece : play.view.pieces) EXPECT_FALSE(piece->is_visible());
  // Loading leaves them as they are, hidden or not.
  play.view.mode = "loading";
  play.view.pieces[2]->show();
  stage.sync(0.0);
  EXPECT_TRUE(play.view.pieces[2]->is_visible());
  EXPECT_FALSE(play.view.pieces[0]->is_visible());
  // Back in play every piece shows exactly as before, the hidden one hidden.
  play.view.mode = "play";
  stage.sync(0.0);
  EXPECT_TRUE(play.view.pieces[0]->is_visible());
  EXPECT_FALSE(play.view.pieces[1]->is_visible());
  EXPECT_TRUE(play.view.pieces[2]->is_visible());
  for (engine::Control* piece : play.view.pieces) {
    EXPECT_FALSE(piece->has_meta("frontend_was_visible"));
  }
}

TEST_F(StageLayers, TheAmbientClockRunsWithTheComboWhileMovingAndStandsStillOtherwise) {
  play.view.mode = "play";
  play.view.show_look(0);
  stage.sync(kFrame);
  EXPECT_NEAR(stage.ambient_clock(), kFrame, 1e-12);
  // At the largest heat about 9.9 times as fast; a long frame counts as 0.1 s.
  play.view.combo = 100;
  const double before = stage.ambient_clock();
  stage.sync(kFrame);
  EXPECT_NEAR((stage.ambient_clock() - before) / kFrame, 1.0 + 2.6 * 1.85 * 1.85, 1e-6);
  const double hitch = stage.ambient_clock();
  stage.sync(2.0);
  EXPECT_NEAR(stage.ambient_clock() - hitch, 0.1 * (1.0 + 2.6 * 1.85 * 1.85), 1e-6);
  const engine::ShaderMaterial& m = *stage.stage_material();
  EXPECT_FLOAT_EQ(param_float(m, "motion"), 1.0f);
  EXPECT_FLOAT_EQ(param_float(m, "energy"), ComboVisuals::energy(100));

  // Pages, game over and reduced motion: the clock stands, every backdrop gets motion 0.
  struct Stop {
    const char* mode;
    bool game_over;
    bool reduced;
  };
  for (const Stop& s : {Stop{"home", false, false}, Stop{"result", true, false},
                        Stop{"play", false, true}}) {
    play.view.mode = s.mode;
    play.view.game_over = s.game_over;
    play.view.reduced = s.reduced;
    const double still = stage.ambient_clock();
    const double lux = stage.glass_layers().lux_clock();
    stage.sync(kFrame);
    EXPECT_DOUBLE_EQ(stage.ambient_clock(), still) << s.mode;
    EXPECT_DOUBLE_EQ(stage.glass_layers().lux_clock(), lux) << s.mode;
    EXPECT_FLOAT_EQ(param_float(*stage.stage_material(), "motion"), 0.0f) << s.mode;
  }
}

TEST_F(StageLayers, TheBackdropStaysOnScreenWhileThePlayScreenShakes) {
  play.view.mode = "play";
  play.view.scale = 0.5f;
  play.view.viewport = {720, 1280};
  play.tree.set_viewport_size({720, 1280});
  play.host->set_scale({0.5f, 0.5f});
  for (engine::Vector2 shake : {engine::Vector2{0, 0}, engine::Vector2{14, -9}}) {
    play.host->set_position(shake);
    stage.sync(kFrame);
    const engine::Transform2D to_screen = play.host->get_global_transform_with_canvas();
    const engine::Rect2 rect = stage.backdrop_rect();
    // 3 pixels beyond every edge of the screen, wherever the shake has moved the node.
    const engine::Vector2 top_left = to_screen.xform(rect.position);
    const engine::Vector2 bottom_right = to_screen.xform(rect.position + rect.size);
    EXPECT_NEAR(top_left.x, -3.0f, 1e-3f);
    EXPECT_NEAR(top_left.y, -3.0f, 1e-3f);
    EXPECT_NEAR(bottom_right.x, 723.0f, 1e-3f);
    EXPECT_NEAR(bottom_right.y, 1283.0f, 1e-3f);
    EXPECT_EQ(stage.stage_backdrop()->get_position(), rect.position);
    // The board moves with the node.
    EXPECT_NEAR(play.view.board->get_global_transform_with_canvas().origin.x,
                shake.x + 0.5f * play.view.board_origin.x, 1e-3f);
  }
}

TEST_F(StageLayers, EachLookWearsItsBackdropAndItsFrame) {
  struct Case {
    int id;
    std::shared_ptr<engine::ShaderMaterial> material;  // null: the stage backdrop is hidden
    bool frame_drawn;
    bool painted;  // the plush stage paints the screen
    bool paper = false;  // the pencil view's paper, made when the look first shows
  };
  const auto shared = LivingStageArt::surface();
  const Case cases[] = {
      {-1, nullptr, false, false},
      {0, shared, true, false},
      {1, neon_background_material(), true, false},
      {2, apricot_background_material(), true, false},
      {3, nullptr, false, true},
      {4, shared, true, false},
      {5, shared, true, false},
      {6, holo_background_material(), true, false},
      {7, shared, true, false},
      {8, WaterArt::background_material(), false, false},
      {9, LumenArt::background_material(), true, false},
      {10, nullptr, true, false},
      {12, (ButterArt::prepare(), ButterArt::backdrop()), true, false},
      {13, ceramic_background_material(), true, false},
      {14, nullptr, false, false, true},
      {15, nullptr, false, false},  // the Retro handheld stage
  };
  play.view.mode = "play";
  for (const Case& c : cases) {
    play.view.show_look(c.id);
    stage.sync(kFrame);
    SCOPED_TRACE("look " + std::to_string(c.id));
    const std::shared_ptr<engine::ShaderMaterial> material =
        c.paper ? stage.pencil_view()->paper() : c.material;
    EXPECT_EQ(stage.stage_backdrop()->is_visible(), material != nullptr);
    if (material) {
      EXPECT_EQ(stage.stage_material(), material);
    }
    EXPECT_FLOAT_EQ(play.view.frame->get_self_modulate().a, c.frame_drawn ? 1.0f : 0.0f);
    // The water layers sway the frame by a fraction of a unit.
    const engine::Vector2 frame_at = play.view.board_origin - engine::Vector2(10, 10);
    EXPECT_LT(play.view.frame->get_position().distance_to(frame_at), c.id == 8 ? 1.0f : 1e-6f);
    EXPECT_EQ(stage.plush().is_visible(), c.painted);
    EXPECT_EQ(stage.toybox().is_visible(), c.id == -1);
    EXPECT_EQ(stage.retro().is_visible(), c.id == 15);
    // The board backdrop stays hidden and still, its mist loaded for the look all the same.
    EXPECT_FALSE(stage.board_backdrop()->is_visible());
    EXPECT_FALSE(stage.board_backdrop()->is_processing());
    EXPECT_EQ(stage.board_backdrop()->theme_key, play.view.board_look().name);
    if (!material) continue;
    // The backdrop spares what the opaque frame hides, unless the tiles show what lies behind
    // them (glass, lux and water) or no frame is drawn.
    const auto covered = std::get<engine::ShaderVec4>(*material->get_shader_parameter("covered"));
    const BoardLook& look = play.view.board_look();
    const bool hidden = c.frame_drawn && !look.glass && look.lux == 0;
    EXPECT_EQ(covered[2] > covered[0], hidden);
    if (material->has_uniform("board_cover")) {
      EXPECT_EQ(int(material->number("board_cover")), hidden ? 1 : 0);
    }
    if (hidden) {
      // 30 units inside the frame (board origin − 10, 610 wide), in screen coordinates.
      EXPECT_NEAR(covered[0], (play.view.board_origin.x - 10 + 30) / 664.0f, 1e-5f);
      EXPECT_NEAR(covered[3], (play.view.board_origin.y - 10 + 580) / 1230.0f, 1e-5f);
    }
  }
}

// The backdrop is not drawn where the frame paints over it for sure: inside the covered
// rectangle, and only while the frame's own drawing is fully opaque. The layers below the
// frame learn that rectangle on screen, unless the frame bounces (it may shrink before it is
// drawn).
TEST_F(StageLayers, TheBackdropLeavesOutOnlyWhatAnOpaqueFrameHides) {
  struct Case {
    const char* name;
    int look;
    float fill_alpha;
    float modulate_alpha;
    float scale;
    bool hole, cover;
  };
  const Case cases[] = {{"opaque frame", 9, 1.0f, 1.0f, 1.0f, true, true},
                        {"opaque frame, shared stage", 0, 1.0f, 1.0f, 1.0f, true, true},
                        {"bouncing frame", 0, 1.0f, 1.0f, 1.02f, true, false},
                        {"translucent fill", 0, 0.9f, 1.0f, 1.0f, false, false},
                        {"faded frame", 0, 1.0f, 0.5f, 1.0f, false, false},
                        {"glass board", 4, 1.0f, 1.0f, 1.0f, false, false},
                        {"lux board", 5, 1.0f, 1.0f, 1.0f, false, false}};
  engine::Panel* frame = own_frame();
  auto* rect = dynamic_cast<StageBackdropRect*>(stage.stage_backdrop());
  ASSERT_NE(rect, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto style = std::make_shared<engine::StyleBoxFlat>();
    style->bg_color = engine::Color(0.2f, 0.2f, 0.25f, c.fill_alpha);
    style->set_corner_radius_all(12);
    frame->set_style(style);
    frame->set_modulate(engine::Color(1, 1, 1, c.modulate_alpha));
    frame->set_pivot_offset({305, 305});
    frame->set_scale({c.scale, c.scale});
    play.view.show_look(c.look);
    stage.sync(kFrame);
    ASSERT_EQ(rect->hole().has_value(), c.hole);
    const std::optional<engine::Rect2> cover = stage.opaque_board_cover();
    ASSERT_EQ(cover.has_value(), c.cover);
    if (cover) {
      // Inside the frame on screen, close to its edges, past the soft edge and the corners.
      const engine::Transform2D to_screen = frame->get_global_transform_with_canvas();
      const engine::Vector2 a = to_screen.xform({0, 0}), b = to_screen.xform({610, 610});
      for (const float inset : {cover->position.x - a.x, cover->position.y - a.y,
                                b.x - cover->end().x, b.y - cover->end().y}) {
        EXPECT_GT(inset, 1.0f);
        EXPECT_LT(inset, 8.0f);
      }
    }
    // The Lumen room keeps its hole 30 units inside (the shared stage's is the next test's).
    if (c.look != 9) continue;
    // 30 units inside the frame (board origin − 10, 610 wide), from the backdrop's corner.
    const engine::Vector2 left_top =
        play.view.board_origin + engine::Vector2(20, 20) - stage.backdrop_rect().position;
    EXPECT_LT(rect->hole()->position.distance_to(left_top), 1e-3f);
    EXPECT_LT(rect->hole()->size.distance_to({550, 550}), 1e-3f);
  }
}

// On a backdrop with a program for the rows above its band (Neon, Apricot, the shared stage, the
// glazed wall) the hole reaches as close to the frame's edges as its rounded, soft-edged corners
// stay opaque, and stops short of the band; the Lumen room, without one, keeps it 30 units inside.
TEST_F(StageLayers, ABandFreeBackdropsHoleReachesWhereTheFrameIsOpaque) {
  engine::Panel* frame = own_frame();
  auto* rect = dynamic_cast<StageBackdropRect*>(stage.stage_backdrop());
  ASSERT_NE(rect, nullptr);
  struct Case {
    int look;
    float radius;
    float scale;  // the board-clear frame burst
  };
  for (const Case& c : {Case{1, 12, 1}, Case{2, 26, 1}, Case{1, 0, 1}, Case{2, 26, 1.035f},
                        Case{0, 12, 1}, Case{13, 12, 1}, Case{9, 12, 1}}) {
    SCOPED_TRACE("look " + std::to_string(c.look) + " radius " + std::to_string(c.radius));
    auto style = std::make_shared<engine::StyleBoxFlat>();
    style->bg_color = engine::Color(0.2f, 0.2f, 0.25f, 1.0f);
    style->set_corner_radius_all(c.radius);
    frame->set_style(style);
    frame->set_pivot_offset({305, 305});
    frame->set_scale({c.scale, c.scale});
    play.view.show_look(c.look);
    // The cover follows the band of the frame before.
    stage.sync(kFrame);
    stage.sync(kFrame);
    ASSERT_TRUE(rect->hole().has_value());
    const engine::Rect2 hole = *rect->hole();
    const float size = 610 * c.scale;
    const engine::Vector2 frame_at = play.view.board_origin - engine::Vector2(10, 10) +
                                     engine::Vector2(305, 305) * (1 - c.scale) -
                                     stage.backdrop_rect().position;
    if (c.look == 9) {
      EXPECT_NEAR(hole.position.x - frame_at.x, 30, 1e-3f);
      continue;
    }
    const float r = c.radius * c.scale;
    // Close to the left, top and right edges, past the soft edge.
    for (const float inset : {hole.position.x - frame_at.x, hole.position.y - frame_at.y,
                              frame_at.x + size - hole.end().x}) {
      EXPECT_GT(inset, 1.0f);
      EXPECT_LT(inset, 4.0f + 0.35f * r);
    }
    // Its corner inside the rounded corner, half the soft edge to spare.
    const engine::Vector2 centre = frame_at + engine::Vector2(r, r);
    if (hole.position.x < centre.x && hole.position.y < centre.y) {
      EXPECT_LT(hole.position.distance_to(centre), r - 0.5f);
    }
    // As far inside the bottom, but four pixels above the band, which starts above the
    // frame's bottom here.
    const float band_top = stage.background_clarity().band.x * play.view.viewport.y -
                           stage.backdrop_rect().position.y;
    ASSERT_LT(band_top, frame_at.y + size);
    const float inset = hole.position.x - frame_at.x;
    EXPECT_NEAR(hole.end().y, std::min(frame_at.y + size - inset, band_top - 4.0f), 1e-2f);
  }
}

TEST_F(StageLayers, CeramicSilhouetteFollowsTheFrameAndVanishesWithIt) {
  play.view.mode = "play";
  play.view.show_look(13);
  play.view.frame->set_size({610, 610});
  play.view.frame->set_pivot_offset({305, 305});
  play.view.frame->set_scale({1.035f, 1.035f});  // the board-clear frame burst
  stage.sync(kFrame);
  const engine::ShaderMaterial& m = *ceramic_background_material();
  const auto silhouette = std::get<engine::ShaderVec4>(*m.get_shader_parameter("board_rect"));
  const engine::Vector2 corner = play.view.frame->get_position() + engine::Vector2(305, 305) -
                                 engine::Vector2(305, 305) * 1.035f -
                                 stage.backdrop_rect().position;
  EXPECT_NEAR(silhouette[0], corner.x, 1e-3f);
  EXPECT_NEAR(silhouette[1], corner.y, 1e-3f);
  EXPECT_NEAR(silhouette[2], 610 * 1.035f, 1e-3f);
  EXPECT_EQ(param_vec2(m, "render_extent"), stage.backdrop_rect().size);
  play.view.mode = "home";  // the frame hides
  stage.sync(kFrame);
  EXPECT_EQ(std::get<engine::ShaderVec4>(*m.get_shader_parameter("board_rect")),
            (engine::ShaderVec4{0, 0, 0, 0}));
}

TEST_F(StageLayers, TheClarityBandSitsAboveTheRestingTrayPieces) {
  play.view.mode = "play";
  play.view.show_look(1);
  auto paint = std::make_shared<engine::ShaderMaterial>();
  stage.add_clarity_paint(paint);
  const float h = play.view.viewport.y;
  struct Case {
    std::vector<float> rest_tops;
    int held;
    std::vector<bool> visible;
    float tray_top;
  };
  // The highest resting piece counts, below 0.82 of the height; a held or hidden piece does
  // not; the band never starts higher than board + 594 and spans at least 0.018.
  for (const Case& c : {Case{{990, 960, 1000}, -1, {true, true, true}, 960},
                        Case{{990, 960, 1000}, 1, {true, true, true}, 990},
                        Case{{990, 960, 1000}, -1, {false, true, false}, 960},
                        Case{{990, 960, 1000}, 1, {false, true, false}, 0.82f * 1230},
                        Case{{1100, 1120, 1140}, -1, {true, true, true}, 0.82f * 1230},
                        Case{{900, 905, 910}, -1, {true, true, true}, 900}}) {
    play.view.rest_tops = c.rest_tops;
    play.view.held.slot = c.held;
    for (int i = 0; i < 3; ++i) play.view.pieces[std::size_t(i)]->set_visible(c.visible[std::size_t(i)]);
    stage.sync(kFrame);
    const float upper = std::max(300.0f + 594.0f, c.tray_top - 170.0f) / h;
    const float lower = std::max(upper + 0.018f, std::max(300.0f + 608.0f, c.tray_top - 28.0f) / h);
    const engine::Vector2 band = stage.background_clarity().band;
    EXPECT_NEAR(band.x, upper, 1e-5f) << "tray top " << c.tray_top;
    EXPECT_NEAR(band.y, lower, 1e-5f) << "tray top " << c.tray_top;
    // The shared fade, the backdrop, the blooms and every registered paint carry it, with the
    // quiet colours.
    for (const engine::ShaderMaterial* m :
         {stage.background_fade_material().get(), stage.stage_material().get(),
          stage.floral_blooms()->paint().get(), paint.get()}) {
      EXPECT_EQ(param_vec2(*m, "clutter_fade"), band);
    }
    EXPECT_EQ(std::get<engine::Color>(*paint->get_shader_parameter("quiet_top")),
              play.view.board_look().top);
  }
  EXPECT_EQ(stage.floral_blooms()->get_material(), stage.floral_blooms()->paint());

  // The pencil look's paper takes no clarity parameters.
  play.view.show_look(14);
  stage.sync(kFrame);
  ASSERT_NE(stage.pencil_view(), nullptr);
  EXPECT_EQ(stage.stage_material(), stage.pencil_view()->paper());
  const engine::Vector2 before = stage.background_clarity().band;
  play.view.rest_tops = {1150, 1150, 1150};
  play.view.held.slot = -1;
  for (engine::Control* piece : play.view.pieces) piece->show();
  stage.sync(kFrame);
  EXPECT_NE(stage.background_clarity().band, before);
  EXPECT_EQ(stage.stage_material()->get_shader_parameter("clutter_fade"), nullptr);
}

TEST_F(StageLayers, ImpulsesReachTheNeonBackdropAndALookSwitchDropsThem) {
  play.view.mode = "play";
  play.view.show_look(1);
  for (int i = 0; i < 5; ++i) {
    stage.queue_surface_impulse({100.0f * float(i + 1), 400}, 1.0f + 0.32f * float(i));
    stage.sync(kFrame);
  }
  std::vector<engine::ShaderVec4> buffer = param_impulses(*neon_background_material());
  ASSERT_EQ(buffer.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(buffer[std::size_t(i)][0], 100.0f * float(i + 2) / 664.0f, 1e-5f);
    EXPECT_NEAR(buffer[std::size_t(i)][3], 1.0f + 0.32f * float(i + 1), 1e-5f);
  }
  // The switch to Apricot drops them: its backdrop gets four inert slots.
  play.view.show_look(2);
  stage.clear_surface_impulses(2);
  stage.sync(kFrame);
  for (const engine::ShaderVec4& slot : param_impulses(*apricot_background_material())) {
    EXPECT_EQ(slot, (engine::ShaderVec4{0, 0, 8, 0}));
  }
  // Plüsch accepts them, but its painted stage never shows them.
  play.view.show_look(3);
  stage.clear_surface_impulses(3);
  stage.queue_surface_impulse({300, 300}, 1.0f);
  EXPECT_EQ(stage.surface_impulses().events().size(), 1u);
}

TEST_F(StageLayers, ARoundResetClearsImpulsesAndStreaks) {
  play.view.mode = "play";
  play.view.show_look(7);
  stage.neon_streak({10, 10}, engine::Color(1, 1, 1), 606, false, 4);
  stage.neon_impact({20, 20}, engine::Color(1, 1, 1));
  play.view.show_look(1);
  stage.queue_surface_impulse({300, 300}, 1.0f);
  EXPECT_EQ(stage.neon_fx()->flashes().size(), 2u);
  stage.round_reset();
  EXPECT_TRUE(stage.neon_fx()->flashes().empty());
  EXPECT_TRUE(stage.surface_impulses().events().empty());
}

TEST_F(StageLayers, AViewportWithoutAreaKeepsEveryUniformFinite) {
  play.view.mode = "play";
  for (int id : {0, 1, 2, 6, 13}) {
    play.view.show_look(id);
    stage.sync(kFrame);
    play.view.viewport = {0, 0};
    play.tree.set_viewport_size({0, 0});
    play.view.scale = 0.01f;
    for (int i = 0; i < 100; ++i) {
      stage.queue_surface_impulse({300, 600}, 1.0f);
      stage.sync(kFrame);
    }
    for (const engine::ShaderMaterial* m :
         {stage.stage_material().get(), stage.background_fade_material().get()}) {
      for (const auto& [name, value] : m->parameters()) {
        std::visit(
            [&](const auto& v) {
              using T = std::decay_t<decltype(v)>;
              if constexpr (std::is_same_v<T, float>) {
                EXPECT_TRUE(std::isfinite(v)) << name;
              } else if constexpr (std::is_same_v<T, engine::Vector2>) {
                EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y)) << name;
              } else if constexpr (std::is_same_v<T, std::vector<engine::ShaderVec4>>) {
                for (const auto& e : v) {
                  for (float f : e) EXPECT_TRUE(std::isfinite(f)) << name;
                }
              }
            },
            value);
      }
    }
    play.view.viewport = {664, 1230};
    play.tree.set_viewport_size({664, 1230});
    play.view.scale = 1.0f;
  }
}

// The Retro handheld: the case fills the screen in three slices, the LCD panel and tray bed only
// while playing (the case's middle then leaves out what they hide), and the LCD darkens its
// seams with the combo, at once under reduced motion.
TEST_F(StageLayers, TheRetroHandheldDressesTheBoardAndItsLcdFollowsTheCombo) {
  play.view.mode = "home";
  play.view.show_look(15);
  stage.sync(kFrame);
  retro::RetroStage& retro = stage.retro();
  ASSERT_TRUE(retro.prepared());
  EXPECT_FALSE(retro.board_art()->is_visible());
  for (engine::TextureRect* slice : retro.case_slices()) EXPECT_TRUE(slice->is_visible());
  EXPECT_TRUE(retro.case_middle()->holes().empty());

  play.view.mode = "play";
  play.view.combo = 10;
  stage.sync(kFrame);
  EXPECT_TRUE(retro.board_art()->is_visible());
  EXPECT_EQ(retro.board_art()->get_position(), play.view.board_origin - engine::Vector2(24, 24));
  EXPECT_EQ(retro.board_art()->get_size(), engine::Vector2(638, 638));
  const auto slices = retro.case_slices();
  ASSERT_FALSE(retro.case_middle()->holes().empty());
  const engine::Rect2 panel(retro.board_art()->get_position() - slices[1]->get_position(),
                            retro.board_art()->get_size());
  const engine::Rect2 hidden = retro.case_middle()->holes()[0];
  EXPECT_TRUE(panel.encloses(hidden));
  EXPECT_GT(hidden.size.x, 0.9f * panel.size.x);
  EXPECT_EQ(slices[0]->get_size().y, 43.0f);
  EXPECT_EQ(slices[1]->get_position().y, slices[0]->get_position().y + 43.0f);
  EXPECT_EQ(slices[2]->get_position().y, slices[1]->get_position().y + slices[1]->get_size().y);
  EXPECT_GT(retro.lcd_strength(), 0.0);
  EXPECT_LT(retro.lcd_strength(), retro::lcd_level(10));

  play.view.reduced = true;
  stage.sync(kFrame);
  EXPECT_DOUBLE_EQ(retro.lcd_strength(), retro::lcd_level(10));

  play.view.show_look(3);
  stage.sync(kFrame);
  EXPECT_FALSE(retro.is_visible());
  EXPECT_DOUBLE_EQ(retro.lcd_strength(), 0.0);
}

// A Retro clear plays the LCD animation over the board until its last tick; under reduced
// motion nothing plays.
TEST_F(StageLayers, ARetroClearPlaysTheLcdAnimationToItsLastTick) {
  play.view.mode = "play";
  play.view.show_look(15);
  stage.sync(kFrame);
  retro::LcdEffectsNode* effects = stage.retro().effects();
  ASSERT_NE(effects, nullptr);
  board::ClearResult clear;
  for (int i = 16; i < 24; ++i) clear.indices.push_back(i);
  clear.rows = {2};
  clear.lines = 1;
  stage.retro_animate(clear, true);
  EXPECT_TRUE(effects->is_visible());
  EXPECT_EQ(effects->get_position(), play.view.board_origin);
  EXPECT_EQ(effects->model().last_frame(), 10);
  for (int i = 0; i < 40; ++i) effects->_process(retro::TICK / 2);
  EXPECT_FALSE(effects->is_visible());

  play.view.reduced = true;
  stage.retro_animate(clear, true);
  EXPECT_FALSE(effects->is_visible());
}

// The LCD strength and pitch reach the panel mask and the board cells' material; the tray bed
// keeps strength 0; the mask knows the board's size.
TEST_F(StageLayers, TheRetroLcdStrengthAndPitchReachThePanelAndTheBoardCells) {
  play.view.mode = "play";
  play.view.reduced = true;
  play.view.combo = 10;
  play.view.show_look(15);
  stage.sync(kFrame);
  retro::RetroStage& retro = stage.retro();
  ASSERT_NE(retro.board_mask(), nullptr);
  const float level = float(retro::lcd_level(10));
  EXPECT_FLOAT_EQ(param_float(*retro.board_mask(), "lcd_strength"), level);
  EXPECT_FLOAT_EQ(param_float(*retro::lcd_material(), "lcd_strength"), level);
  EXPECT_FLOAT_EQ(param_float(*retro.tray_mask(), "lcd_strength"), 0.0f);
  for (engine::ShaderMaterial* m : {retro.board_mask(), retro.tray_mask(),
                                    retro::lcd_material().get()}) {
    EXPECT_NEAR(param_float(*m, "lcd_pitch"), 74.0f / 18.0f, 1e-5f);
  }
  EXPECT_EQ(param_vec2(*retro.board_mask(), "lcd_extent"), engine::Vector2(590, 590));
  EXPECT_EQ(param_vec2(*retro.board_mask(), "radius"), engine::Vector2(0.041f, 0.041f));
  EXPECT_EQ(param_vec2(*retro.tray_mask(), "inset"), engine::Vector2(0.014f, 0.088f));

  play.view.show_look(4);
  stage.sync(kFrame);
  EXPECT_FLOAT_EQ(param_float(*retro.board_mask(), "lcd_strength"), 0.0f);
  EXPECT_FLOAT_EQ(param_float(*retro::lcd_material(), "lcd_strength"), 0.0f);
}

// Board cells sit in the LCD, tray pieces do not; a tile picture that is missing gives the
// loader's one error and a flat tile in the tile's own colour.
TEST(RetroTiles, BoardCellsWearTheLcdAndAMissingPictureLeavesAFlatTileInItsTint) {
  const game::TileLook look = game::TileLook::from(RetroTheme::LOOK, RetroTheme::ID);
  const engine::Color red = RetroTheme::LOOK.palette[4];
  auto cell = game::make_square(red, true, look);
  cell->board_index = 12;
  auto piece = game::make_square(red, true, look);
  retro::style_tile(*cell, red);
  retro::style_tile(*piece, red);
  EXPECT_EQ(cell->gradient_face()->get_material(), retro::lcd_material());
  EXPECT_EQ(piece->gradient_face()->get_material(), nullptr);
  EXPECT_EQ(cell->gradient_face()->get_texture(), retro::RetroStage::texture("red"));
  EXPECT_EQ(cell->gradient_face()->get_self_modulate(), engine::Color(1, 1, 1, 1));

  plinvor::test::LogCounter log;
  const engine::Color tint{0.2f, 0.6f, 0.3f, 0.8f};
  for (int i = 0; i < 2; ++i) {
    retro::show_tile_picture(*piece->gradient_face(),
                             engine::load_texture("themes/retro-handheld/art/no-such-tile.webp"),
                             tint);
  }
  EXPECT_EQ(log.errors(), 1);
  const auto& flat = piece->gradient_face()->get_texture();
  ASSERT_NE(flat, nullptr);
  EXPECT_FALSE(flat->is_placeholder());
  EXPECT_EQ(piece->gradient_face()->get_self_modulate(), tint);
  retro::show_tile_picture(*piece->gradient_face(), nullptr, red);
  EXPECT_EQ(piece->gradient_face()->get_texture(), flat);
  EXPECT_EQ(piece->gradient_face()->get_self_modulate(), red);
}

// The pixel overload: none at combo 4 (and no clear burst), fading in over 0.5 s from combo 5
// with only its share of the pool alive; a clear flashes it; reduced motion keeps it off and
// leaving the look resets it.
TEST_F(StageLayers, ThePixelOverloadFadesInFromComboFiveAndAClearFlashesIt) {
  play.view.mode = "play";
  play.view.combo = 4;
  play.view.show_look(15);
  stage.sync(kFrame);
  retro::PixelOverloadNode* overload = stage.retro().overload();
  ASSERT_NE(overload, nullptr);
  for (int i = 0; i < 30; ++i) stage.sync(kFrame);
  EXPECT_FALSE(overload->is_visible());
  stage.retro_clear_burst(play.view.board_origin + engine::Vector2(100, 100), 4, 2);
  EXPECT_EQ(overload->model().burst(), 0.0);

  play.view.combo = 5;
  for (int i = 0; i < 15; ++i) stage.sync(kFrame);
  EXPECT_TRUE(overload->is_visible());
  EXPECT_NEAR(overload->model().opacity(), 0.5, 0.01);
  for (int i = 0; i < 15; ++i) stage.sync(kFrame);
  EXPECT_NEAR(overload->model().opacity(), 1.0, 1e-9);
  EXPECT_EQ(overload->get_position(), play.view.board_origin + engine::Vector2(295, 295));

  stage.retro_clear_burst(play.view.board_origin + engine::Vector2(100, 150), 6, 2);
  EXPECT_NEAR(overload->model().burst(), 0.42 + 0.011 * 6 + 0.2, 1e-9);
  EXPECT_EQ(param_vec2(overload->paint(), "clear_origin"), engine::Vector2(100, 150));
  // A full lifetime of the pool: only the share lives.
  for (int i = 0; i < 90; ++i) {
    stage.sync(kFrame);
    overload->_process(kFrame);
  }
  const int alive = overload->alive_count();
  EXPECT_GT(alive, 150);
  EXPECT_EQ(overload->get_visible_instance_count(),
            int(std::lround(overload->model().live_share() * alive)));
  EXPECT_LT(overload->get_visible_instance_count(), alive);

  play.view.reduced = true;
  stage.sync(kFrame);
  EXPECT_FALSE(overload->is_visible());
  stage.retro_clear_burst(play.view.board_origin, 9, 3);
  EXPECT_EQ(overload->model().burst(), 0.0) << "no burst under reduced motion";
  play.view.reduced = false;
  stage.sync(kFrame);
  EXPECT_TRUE(overload->is_visible());
  play.view.show_look(2);
  stage.sync(kFrame);
  EXPECT_FALSE(overload->is_visible());
  EXPECT_EQ(overload->model().opacity(), 0.0);
}

// While playing the pixel gear stands in for the settings glyph; leaving the look shows the
// glyph again, but not for the pencil look, which draws its own.
TEST_F(StageLayers, LeavingTheRetroLookGivesTheSettingsGlyphBackExceptToThePencilLook) {
  auto* gear = play.host->add_child(std::make_unique<engine::Control>("Settings"));
  gear->set_size({64, 64});
  auto* glyph = gear->add_child(std::make_unique<engine::Control>("SculptedGlyph"));
  play.view.hud.gear = gear;
  struct Case {
    int next_look;
    bool glyph_shown;
  };
  for (const Case c : {Case{14, false}, Case{0, true}, Case{7, true}}) {
    SCOPED_TRACE(c.next_look);
    play.view.mode = "play";
    play.view.show_look(15);
    stage.sync(kFrame);
    ASSERT_NE(stage.retro().gear(), nullptr);
    EXPECT_TRUE(stage.retro().gear()->is_visible());
    EXPECT_EQ(stage.retro().gear()->get_size(), engine::Vector2(64, 64));
    EXPECT_FALSE(glyph->is_visible());
    play.view.show_look(c.next_look);
    stage.sync(kFrame);
    EXPECT_FALSE(stage.retro().gear()->is_visible());
    EXPECT_EQ(glyph->is_visible(), c.glyph_shown);
    glyph->hide();
  }
}

}  // namespace
}  // namespace themes::testing
