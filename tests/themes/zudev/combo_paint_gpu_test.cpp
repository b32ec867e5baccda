// The clay combo paint and the clay heart in the clay view through Mesa's software rasteriser:
// the warm-up renders its one empty bake and an idle paint renders nothing more, nor makes the
// still scene draw again; the demo bakes its 25 stamps, which show on the floor around the
// board; the heart stands its three forms and puts its glow on the flat heart; a missing stamp
// or glow shader is one named error and the view goes on without paint or glow.
#include <gtest/gtest.h>

#include <filesystem>

#include "clay_view_fixture.hpp"
#include "engine/app/gl_functions.hpp"
#include "engine/app/window.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/render/canvas_renderer.hpp"
#include "engine/render/image.hpp"
#include "engine/render/offscreen_canvas.hpp"
#include "engine/render/texture.hpp"
#include "engine/render/shader_material.hpp"
#include "engine/render/simple_controls.hpp"
#include "engine/render3d/mesh_node_3d.hpp"
#include "engine/time/flow.hpp"
#include "log_counter.hpp"
#include "render3d_test_support.hpp"
#include "themes/zudev/combo_paint/combo_paint.hpp"
#include "themes/zudev/heart/heart.hpp"

namespace themes::testing {
namespace {

using plinvor::test::LogCounter;

// A round in play at a combo, with a flat heart and a score label where the game keeps them.
class PlayingClayGame final : public FakeClayGame {
 public:
  int combo = 0;
  bool reduced = false;
  engine::Control* heart = nullptr;
  std::string shell_mode() const override { return "play"; }
  int combo_level() const override { return combo; }
  bool reduced_motion() const override { return reduced; }
  engine::Control* score_heart() const override { return heart; }
  engine::Rect2 score_label_rect() const override { return {{232.0f, 96.0f}, {200.0f, 80.0f}}; }
};

struct PaintStage {
  engine::SceneTree tree;
  PlayingClayGame game;
  engine::Control* game_node = nullptr;
  ClayView* view = nullptr;
  ComboPaint* paint = nullptr;
  ClayHeart* heart = nullptr;
  std::shared_ptr<engine::RenderTarget> target = engine::RenderTarget::create(720, 1280);

  PaintStage() {
    game_node = tree.get_root()->make_child<engine::Control>("Game");
    game_node->set_scale({game.scale, game.scale});
    game_node->set_position({(720.0f - 664.0f * game.scale) / 2.0f, 0.0f});
    game.heart = game_node->make_child<engine::ColorRect>(engine::Color(1, 0.3f, 0.5f, 1));
    game.heart->set_size({420.0f, 360.0f});
    game.heart->set_position({332.0f - 210.0f, 136.0f - 180.0f});  // centred on the score label
    view = game_node->make_child<ClayView>();
    auto own_paint = std::make_unique<ComboPaint>([] { return std::uint64_t{5}; });
    paint = own_paint.get();
    view->set_combo_paint(std::move(own_paint));
    auto own_heart = std::make_unique<ClayHeart>();
    heart = own_heart.get();
    view->set_score_heart(std::move(own_heart));
    view->setup(&game);
  }
  static engine::CanvasRenderer& canvas() {
    static std::unique_ptr<engine::CanvasRenderer> renderer =
        engine::CanvasRenderer::create(engine::testing::gl_window_3d()->shader_version_line());
    return *renderer;
  }
  // Whole frames as the game draws them: the 3D view, then the 2D canvas with its masks.
  void frames(int count) {
    for (int i = 0; i < count; ++i) {
      tree.process_frame(1.0 / 60);
      engine::testing::renderer_3d()->render_viewports(*tree.get_root());
      target->bind();
      canvas().render(*tree.get_root(), 720, 1280);
      tree.notify_frame_drawn();
    }
  }
  // Frames of the masks and the 2D canvas only, the 3D view left as it was.
  void flat_frames(int count) {
    for (int i = 0; i < count; ++i) {
      tree.process_frame(1.0 / 60);
      target->bind();
      canvas().render(*tree.get_root(), 720, 1280);
      tree.notify_frame_drawn();
    }
  }
  engine::Image picture() {
    engine::testing::renderer_3d()->render_viewports(*tree.get_root());
    target->bind();
    canvas().set_clear_color(engine::Color(0, 0, 0, 1));
    canvas().render(*tree.get_root(), 720, 1280);
    return target->read_pixels();
  }
};

// Pixels that differ by more than 12/255 in some channel, in a band of rows.
int changed_pixels(const engine::Image& a, const engine::Image& b, int top, int bottom) {
  int changed = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = 0; x < a.width; ++x)
      for (int c = 0; c < 3; ++c) {
        const std::size_t at = (static_cast<std::size_t>(y) * a.width + x) * 4 + c;
        if (std::abs(int(a.pixels[at]) - int(b.pixels[at])) > 12) {
          ++changed;
          break;
        }
      }
  return changed;
}

// The mask the surfaces show, read back from the GPU.
engine::Image shown_mask(const ComboPaint& paint) {
  const engine::GlFunctions& g = engine::gl();
  const engine::Texture& mask = *paint.layers.at(static_cast<std::size_t>(paint.rules.current))->texture();
  engine::Image out = engine::Image::filled(mask.width(), mask.height(), 0);
  GLuint framebuffer = 0;
  g.GenFramebuffers(1, &framebuffer);
  g.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  g.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mask.gl_name, 0);
  g.PixelStorei(GL_PACK_ALIGNMENT, 1);
  g.ReadPixels(0, 0, out.width, out.height, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels.data());
  g.BindFramebuffer(GL_FRAMEBUFFER, 0);
  g.DeleteFramebuffers(1, &framebuffer);
  return out;
}

// A blot shines wet for its first second and never again: after minutes of play, when the paint
// clock comes round to the demo blots' births, those still read dry, and only the newest blot
// is wet.
TEST(ComboPaintGpu, ABlotIsWetOnceNotAgainWhenTheClockComesRound) {
  if (!engine::testing::renderer_3d()) GTEST_SKIP() << "no GL context";
  PaintStage stage;
  force_clay_scene(*stage.view, 9, 0);
  engine::start_flow(*stage.paint, stage.paint->preview_demo());
  stage.frames(20);
  ASSERT_FALSE(stage.paint->rules.previewing);
  const double demo = stage.paint->rules.last_paint_age;
  // One blot every 14 s, the paint never idle long enough to vanish, until the clock has gone
  // once round and a tenth of a second past the demo's last blot. Unanimated blots bake in one
  // render.
  stage.game.reduced = true;
  const auto played = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      stage.paint->tick(1.0f / 60);
      stage.flat_frames(1);
    }
  };
  const auto blot_at = [&](double age) {
    stage.paint->rules.age = age;
    stage.paint->rules.spawn_elapsed = 2.0;
    stage.game.combo = 50;
    played(1);
    stage.game.combo = 0;
    played(2);
    ASSERT_FALSE(stage.paint->rules.busy);
    ASSERT_NEAR(stage.paint->rules.last_paint_age, age, 0.02);
  };
  const double round = demo + ComboPaintConstants::CLOCK_WRAP + 0.1;
  for (double age = demo + 14.0; age < round - 1.0; age += 14.0) blot_at(age);
  blot_at(round);
  const int newest = combo_birth(stage.paint->rules.last_paint_age);
  const engine::Image mask = shown_mask(*stage.paint);
  const engine::ShaderValue* value = stage.view->paints["floor"]->get_shader_parameter("combo_clock");
  ASSERT_TRUE(value);
  const double clock = std::get<float>(*value);
  int covered = 0, wet = 0;
  for (std::size_t at = 0; at < mask.pixels.size(); at += 4) {
    if (mask.pixels[at] == 0) continue;
    ++covered;
    const int birth = mask.pixels[at + 2] * 256 + mask.pixels[at + 3];
    const double age = std::fmod(clock - birth / 65535.0 * 256.0 + 256.0, 256.0);
    if (age < 1.0 && birth != newest) ++wet;
  }
  EXPECT_GT(covered, 100000);
  EXPECT_EQ(wet, 0);
}

TEST(ComboPaintGpu, WarmUpBakesOnceAndAnIdlePaintRendersNothing) {
  if (!engine::testing::renderer_3d()) GTEST_SKIP() << "no GL context";
  LogCounter log;
  PaintStage stage;
  ASSERT_EQ(stage.paint->layers.size(), 2u);
  engine::start_flow(*stage.view, stage.view->warm_hidden());
  stage.frames(4);
  ASSERT_TRUE(stage.view->pipelines_ready);
  EXPECT_EQ(stage.paint->debug_renders, 1);
  EXPECT_EQ(stage.paint->rules.opacity, 0.0f);
  EXPECT_EQ(stage.paint->rules.current, -1);
  stage.game.combo = 0;
  for (int i = 0; i < 30; ++i) stage.paint->tick(1.0f / 60);
  stage.frames(3);
  EXPECT_EQ(stage.paint->debug_renders, 1);
  EXPECT_EQ(log.all(), 0);
}

// The paint's clock reaches the surfaces only while the paint shows: an unseen paint changes no
// value of theirs, so the 3D renderer keeps the still scene's picture instead of drawing it
// again every frame.
TEST(ComboPaintGpu, AnUnseenPaintLeavesTheStillScenesPictureStanding) {
  if (!engine::testing::renderer_3d()) GTEST_SKIP() << "no GL context";
  PaintStage stage;
  force_clay_scene(*stage.view, 9, 0);
  const auto clock = [&] {
    const engine::ShaderValue* value = stage.view->paints["floor"]->get_shader_parameter("combo_clock");
    return value ? std::get<float>(*value) : -1.0f;
  };
  stage.frames(3);
  ASSERT_EQ(stage.paint->rules.opacity, 0.0f);
  const float unseen = clock();
  for (int i = 0; i < 3; ++i) {
    stage.paint->tick(1.0f / 60);
    stage.frames(1);
  }
  EXPECT_EQ(engine::testing::renderer_3d()->stats().pictures_kept, 1);
  EXPECT_EQ(clock(), unseen);
  engine::start_flow(*stage.paint, stage.paint->preview_demo());
  stage.frames(20);
  ASSERT_GT(stage.paint->rules.opacity, 0.0f);
  const float shown = clock();
  stage.paint->tick(1.0f / 60);
  EXPECT_GT(clock(), shown);
}

TEST(ComboPaintGpu, TheDemoBakesTwentyFiveStampsThatShowAroundTheBoard) {
  if (!engine::testing::renderer_3d()) GTEST_SKIP() << "no GL context";
  LogCounter log;
  PaintStage stage;
  force_clay_scene(*stage.view, 9, 0);
  const engine::Image before = stage.picture();
  engine::start_flow(*stage.paint, stage.paint->preview_demo());
  stage.frames(20);
  EXPECT_FALSE(stage.paint->rules.previewing);
  const ComboPaintReport report = stage.paint->report();
  EXPECT_EQ(report.stamps, 25);
  EXPECT_EQ(report.bakes, 7);
  EXPECT_EQ(stage.paint->rules.opacity, 1.0f);
  // Six single-frame batches and the last one growing in over several frames.
  EXPECT_GT(stage.paint->debug_renders, 7);
  const engine::Image after = stage.picture();
  // Above the board (the top rows of the layout) the floor now carries ink.
  EXPECT_GT(changed_pixels(before, after, 0, 280), 2000);
  EXPECT_EQ(log.all(), 0);
}

TEST(ComboPaintGpu, AResetDuringTheDemoStopsItWithNothingLeft) {
  if (!engine::testing::renderer_3d()) GTEST_SKIP() << "no GL context";
  PaintStage stage;
  engine::start_flow(*stage.paint, stage.paint->preview_demo());
  stage.frames(2);
  stage.paint->reset();
  stage.frames(12);
  EXPECT_FALSE(stage.paint->rules.previewing);
  EXPECT_EQ(stage.paint->rules.debug_stamps, 0);
  EXPECT_EQ(stage.paint->rules.current, -1);
  EXPECT_EQ(stage.paint->rules.opacity, 0.0f);
}

TEST(ClayHeartGpu, ThreeFormsStandAndTheGlowComesAndGoesWithTheView) {
  if (!engine::testing::renderer_3d()) GTEST_SKIP() << "no GL context";
  PaintStage stage;
  const auto own = stage.game.heart->get_material();
  ASSERT_EQ(stage.heart->bodies.size(), 3u);
  EXPECT_EQ(stage.heart->bodies[1]->get_name(), "ClayScoreHeart1");
  stage.game.combo = 10;
  stage.heart->sync(true);
  ASSERT_NE(stage.heart->halo, nullptr);
  EXPECT_EQ(stage.game.heart->get_material(), stage.heart->halo);
  const std::size_t before = stage.view->crumbs.size();
  stage.game.combo = 11;
  stage.heart->sync(true);
  EXPECT_EQ(stage.view->crumbs.size(), before + 16);
  EXPECT_TRUE(stage.view->crumbs.back().combo);
  stage.heart->sync(false);
  EXPECT_EQ(stage.game.heart->get_material(), own);
}

TEST(ComboPaintGpu, MissingShadersAreOneNamedErrorEachAndPlayGoesOn) {
  if (!engine::testing::renderer_3d()) GTEST_SKIP() << "no GL context";
  LogCounter log;
  ClayShaderFolder shaders;
  std::filesystem::remove(shaders.zudev() / "combo_stamp.glsl");
  std::filesystem::remove(shaders.zudev() / "heart_glow.glsl");
  PaintStage stage;
  EXPECT_TRUE(stage.paint->layers.empty());
  EXPECT_EQ(stage.heart->halo, nullptr);
  EXPECT_EQ(stage.heart->bodies.size(), 3u);
  engine::start_flow(*stage.paint, stage.paint->preview_demo());
  stage.frames(4);
  EXPECT_EQ(stage.paint->rules.opacity, 0.0f);
  const auto own = stage.game.heart->get_material();
  stage.heart->sync(true);
  EXPECT_EQ(stage.game.heart->get_material(), own);
  EXPECT_EQ(log.shader_errors() + log.errors(), 2);
}

// The goldens in docs/screens (regenerate with docs/screens/clay-combo-paint.sh): the demo at
// its end, the heart at combo 10 with its glow, and a frame of a heart burst. A golden matches
// when at most 0.1 % of pixels differ by more than 2/255 in any channel.
TEST(ComboPaintGolden, TheDemoAtItsEnd) {
  if (!engine::testing::renderer_3d()) GTEST_SKIP() << "no GL context";
  PaintStage stage;
  force_clay_scene(*stage.view, 9, 0);
  engine::start_flow(*stage.paint, stage.paint->preview_demo());
  stage.frames(20);
  ASSERT_EQ(stage.paint->report().stamps, 25);
  stage.game.combo = 50;
  stage.heart->sync(true);  // the clay heart stands where the flat one was
  EXPECT_EQ(engine::testing::compare_with_screen_golden("clay-combo-paint-demo", stage.picture()), "");
}

TEST(ComboPaintGolden, TheHeartAtComboTenAndItsBurst) {
  if (!engine::testing::renderer_3d()) GTEST_SKIP() << "no GL context";
  PaintStage stage;
  force_clay_scene(*stage.view, 9, 0);
  stage.game.combo = 10;
  stage.heart->sync(true);
  EXPECT_EQ(engine::testing::compare_with_screen_golden("clay-heart-combo-10", stage.picture()), "");
  stage.game.combo = 11;
  stage.heart->sync(true);
  stage.view->_tick_crumbs(0.12f);
  EXPECT_EQ(engine::testing::compare_with_screen_golden("clay-heart-burst", stage.picture()), "");
}

}  // namespace
}  // namespace themes::testing
