// The clay view without a GPU: its set-up, its texture lookup, its hidden warm-up and show
// preparation driven frame by frame through the null 3D renderer, and the prepared resources
// it falls back from.
#include <gtest/gtest.h>

#include <fstream>

#include "clay_view_fixture.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/render/canvas_item.hpp"
#include "engine/render/simple_controls.hpp"
#include "engine/render3d/camera_3d.hpp"
#include "engine/render3d/environment_3d.hpp"
#include "engine/render3d/light_3d.hpp"
#include "engine/render3d/material_3d.hpp"
#include "engine/render3d/mesh_node_3d.hpp"
#include "engine/render3d/renderer_3d.hpp"
#include "engine/render3d/viewport_3d.hpp"
#include "engine/time/flow.hpp"
#include "log_counter.hpp"
#include "themes/zudev/theme.hpp"
#include "themes/zudev/view/clay_surface.hpp"

namespace themes::testing {
namespace {

using plinvor::test::LogCounter;

// A combo paint that records what is bound to it.
class RecordingPaint final : public ClayComboPaint {
 public:
  explicit RecordingPaint(std::vector<std::shared_ptr<engine::Material3D>>* bound)
      : ClayComboPaint("ComboPaint"), bound_(bound) {}
  void setup(ClayView&) override {}
  void bind_material(std::shared_ptr<engine::Material3D> material) override {
    bound_->push_back(std::move(material));
  }
  engine::Task<> warm_up() override { co_return; }
  void layout() override {}
  void apply_palette(const std::vector<engine::Color>&) override {}
  void reset() override {}
  void tick(float) override {}

 private:
  std::vector<std::shared_ptr<engine::Material3D>>* bound_;
};

// The clay look in play: the view is active.
class PlayingClayGame final : public FakeClayGame {
 public:
  bool follows_play() const override { return true; }
  int look_id() const override { return ClayTheme::ID; }
  bool run_initialized() const override { return true; }
  std::string shell_mode() const override { return "play"; }
};

// A tree with the view under a game node, stepped like the app does: process, render the 3D
// worlds (no GPU), "frame drawn".
struct Stage {
  engine::SceneTree tree;
  FakeClayGame game;
  std::unique_ptr<engine::Renderer3D> worlds = engine::make_null_renderer_3d();
  ClayView* view = nullptr;

  Stage() { view = tree.get_root()->make_child<engine::Control>("Game")->make_child<ClayView>(); }
  void setup() { view->setup(&game); }
  void frames(int count) {
    for (int i = 0; i < count; ++i) {
      tree.process_frame(1.0 / 60);
      worlds->render_viewports(*tree.get_root());
      tree.notify_frame_drawn();
    }
  }
};

TEST(ClayViewSetup, BuildsTheWholeViewInOrderWithoutAGpu) {
  LogCounter log;
  Stage stage;
  std::vector<std::shared_ptr<engine::Material3D>> bound;
  stage.view->set_combo_paint(std::make_unique<RecordingPaint>(&bound));
  stage.setup();
  ClayView& view = *stage.view;
  EXPECT_EQ(log.errors() + log.shader_errors(), 0);
  EXPECT_EQ(view.get_name(), "Clay3D");
  EXPECT_EQ(view.get_z_index(), -10);
  EXPECT_EQ(view.get_process_priority(), 1000);
  EXPECT_EQ(view.get_mouse_filter(), engine::MouseFilter::Ignore);
  EXPECT_FALSE(view.is_visible());
  EXPECT_GT(view.setup_ms, 0.0);
  EXPECT_FALSE(view.preparing || view.pipelines_ready || view.presentation_ready || view.warming_hidden);

  // backdrop layer, viewport, display, footprint, combo paint.
  ASSERT_EQ(view.get_child_count(), 5);
  EXPECT_EQ(view.get_child(0), view.backdrop_layer);
  EXPECT_EQ(view.backdrop_layer->get_layer(), -100);
  EXPECT_EQ(view.backdrop->get_color(), ClayTheme::SURFACE);
  EXPECT_FALSE(view.backdrop->is_visible());
  EXPECT_EQ(view.get_child(1), view.vp);
  EXPECT_EQ(view.get_child(2), view.display);
  EXPECT_EQ(view.get_child(3), view.preview_outline);
  EXPECT_EQ(view.get_child(4), view.combo_paint);
  EXPECT_EQ(view.vp->get_update_mode(), engine::Viewport3DUpdate::Disabled);
  EXPECT_EQ(view.vp->get_msaa_samples(), 2);
  EXPECT_EQ(view.display->get_texture(), view.vp->texture());

  // The world: environment, lamp and fill, floor and board, crumbs, camera, stains.
  const char* names[] = {"Environment", "Lamp", "Fill", "Floor", "Board", "Crumbs", "Camera", "Stains"};
  ASSERT_EQ(view.world->get_child_count(), 8);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(view.world->get_child(i)->get_name(), names[i]);
  EXPECT_EQ(view.vp->get_camera(), view.camera);
  EXPECT_FLOAT_EQ(view.lamp->get_energy(), 1.18f);
  EXPECT_TRUE(view.lamp->shadow().enabled);
  EXPECT_NEAR(view.lamp->get_direction().dot(engine::Vector3(1.2f, -7.0f, 4.9f).normalized()), 1.0f, 1e-5f);

  // Surface materials: exactly floor, board and stains, bound to the combo paint in that order.
  ASSERT_EQ(view.paints.size(), 3u);
  ASSERT_EQ(bound.size(), 3u);
  EXPECT_EQ(bound[0], view.paints["floor"]);
  EXPECT_EQ(bound[1], view.paints["board"]);
  EXPECT_EQ(bound[2], view.paints["stains"]);

  // The prepared meshes: nine forms with their bounds, the receiver, pools of 512 and 100.
  ASSERT_EQ(view.forms.size(), 9u);
  for (std::size_t i = 0; i < 9; ++i) EXPECT_EQ(view.forms[i]->get_aabb(), view.bounds[i]);
  EXPECT_EQ(view.receiver_mesh()->vertex_count(), 6561u);
  EXPECT_EQ(view.receiver_mesh(), view.receiver_mesh());
  EXPECT_EQ(view.crumb_instances->get_instance_count(), 512);
  EXPECT_EQ(view.crumb_instances->drawn_instance_count(), 0);
  EXPECT_EQ(view.stain_node->get_instance_count(), 100);
  EXPECT_FALSE(view.stain_node->is_visible());
  EXPECT_EQ(view.stain_texture->image().width, 8);
  EXPECT_EQ(view.stain_texture->image().height, 24);

  // The variant and the layout.
  EXPECT_EQ(view.active_variant, 0);
  EXPECT_EQ(view.palette.size(), 3u);
  EXPECT_EQ(view.vp->get_size(), engine::Vector2i(824, 1413));
  EXPECT_NEAR(view.camera->get_size(), 19.085405f, 1e-4f);
  const ClayViewReport report = view.report();
  EXPECT_EQ(report.viewport, "(824, 1413)");
  EXPECT_NEAR(report.render_scale, 1.0406504f, 1e-6f);
  EXPECT_EQ(report.light_position, (std::vector<float>{-1.2f, 7.0f, -4.9f}));
  EXPECT_EQ(report.clear_events + report.live_effects + report.emitted_crumbs, 0);

  // A layout point on the 2D board's centre meets the centre well's floor, and a cell's centre
  // its well, up to the rounding of the picture to whole pixels (a fifth of a unit here).
  const engine::Vector3 centre = view.screen_point({37 + 295, 300 + 295}, 0.015f);
  EXPECT_NEAR(centre.x, 0.0f, 3e-3f);
  EXPECT_NEAR(centre.z, 0.0f, 3e-3f);
  const engine::Vector3 cell = view.screen_point({37 + 36, 300 + 36}, 0.015f);
  EXPECT_NEAR(cell.x, -3.64f, 3e-3f);
  EXPECT_NEAR(cell.z, -3.5f * ClayView::Z_STEP, 3e-3f);
  EXPECT_NEAR(cell.y, 0.015f, 1e-5f);
}

// A paint that tells where it is wet.
class WetPaint final : public ClayComboPaint {
 public:
  WetPaint() : ClayComboPaint("ComboPaint") {}
  void setup(ClayView&) override {}
  void bind_material(std::shared_ptr<engine::Material3D>) override {}
  engine::Task<> warm_up() override { co_return; }
  void layout() override {}
  void apply_palette(const std::vector<engine::Color>&) override {}
  void reset() override {}
  void tick(float) override {}
  std::vector<engine::Rect2> fresh_areas() const override { return areas; }
  std::vector<engine::Rect2> areas;
};

// The paint's clock and mask are confined to where it is wet: each frame the view hands those
// areas to its viewport in the picture's pixels, the bleed around the layout included.
TEST(ClayViewSetup, TheWetPaintAreasReachThePictureInItsPixels) {
  engine::SceneTree tree;
  PlayingClayGame game;
  std::unique_ptr<engine::Renderer3D> worlds = engine::make_null_renderer_3d();
  auto* view = tree.get_root()->make_child<engine::Control>("Game")->make_child<ClayView>();
  auto owned = std::make_unique<WetPaint>();
  WetPaint* paint = owned.get();
  view->set_combo_paint(std::move(owned));
  view->setup(&game);
  view->presentation_ready = true;
  const std::vector<std::string> confined = view->vp->confined_ground_parameters();
  EXPECT_EQ(confined, (std::vector<std::string>{"combo_clock", "combo_paint"}));
  paint->areas = {{{-20.0f, 400.0f}, {100.0f, 60.0f}}};
  tree.process_frame(0.05);
  const std::vector<engine::Rect2>& fresh = view->vp->fresh_ground_rects();
  ASSERT_EQ(fresh.size(), 1u);
  const float s = view->render_scale;
  EXPECT_FLOAT_EQ(fresh[0].position.x, (ClayView::BLEED - 20.0f) * s);
  EXPECT_FLOAT_EQ(fresh[0].position.y, (ClayView::BLEED + 400.0f) * s);
  EXPECT_FLOAT_EQ(fresh[0].size.x, 100.0f * s);
  EXPECT_FLOAT_EQ(fresh[0].size.y, 60.0f * s);
  paint->areas.clear();
  tree.process_frame(0.05);
  EXPECT_TRUE(view->vp->fresh_ground_rects().empty());
}

TEST(ClayViewSetup, TexturesComeFromTheCacheOrOnePlaceholderPerMissingName) {
  Stage stage;
  auto handed = engine::Texture::from_image(engine::Image::filled(2, 2, 0xFF0000FFu));
  stage.view->texture_cache["clay-tray.png"] = handed;
  stage.setup();
  ClayView& view = *stage.view;
  EXPECT_EQ(view.texture("clay-tray.png"), handed);  // never loaded again

  LogCounter log;
  struct Case {
    const char* name;
    engine::Color colour;
  };
  const Case cases[] = {{"gone-normal-map.png", {0.5f, 0.5f, 1.0f, 1.0f}},
                        {"gone-pigment.png", {0.85f, 0.80f, 0.70f, 1.0f}}};
  for (const Case& c : cases) {
    const auto first = view.texture(c.name);
    EXPECT_EQ(view.texture(c.name), first) << c.name;
    EXPECT_EQ(first->image().width, 4);
    EXPECT_EQ(first->image().height, 4);
    EXPECT_TRUE(first->mipmaps());
    EXPECT_EQ(first->image().pixels[0], std::lround(c.colour.r * 255)) << c.name;
    EXPECT_EQ(first->image().pixels[2], std::lround(c.colour.b * 255)) << c.name;
  }
  EXPECT_EQ(log.errors(), 2);  // one per missing name, however often it is asked for
  // A prepared image loads once and stays cached.
  const auto atlas = view.texture("clay-normal-atlas.png");
  EXPECT_EQ(atlas->image().width, 768);
  EXPECT_EQ(view.texture("clay-normal-atlas.png"), atlas);
  EXPECT_EQ(log.errors(), 2);
}

TEST(ClayViewSetup, PaintMakesANewMaterialForEveryBody) {
  Stage stage;
  stage.setup();
  ClayView& view = *stage.view;
  const auto a = view.paint(4, engine::Color::html("#2456AA"));
  const auto b = view.paint(4, engine::Color::html("#2456AA"));
  EXPECT_NE(a, b);
  EXPECT_EQ(a->get_shader(), view.shader);
  EXPECT_EQ(std::get<float>(*a->get_shader_parameter("variant")), 4.0f);
  EXPECT_EQ(std::get<float>(*a->get_shader_parameter("body_bottom")), view.bounds[4].position.y);
  EXPECT_EQ(std::get<float>(*a->get_shader_parameter("body_height")), view.bounds[4].size.y);
}

TEST(ClayViewSetup, ApplyingTheActiveVariantAgainKeepsWhatRuns) {
  Stage stage;
  stage.setup();
  ClayView& view = *stage.view;
  view.crumbs.push_back({});
  view.stains[5] = {};
  view.apply_variant(view.game->session_clay_variant());
  EXPECT_EQ(view.crumbs.size(), 1u);
  EXPECT_EQ(view.stains.size(), 1u);
  EXPECT_EQ(view.environment->background, ClayTheme::VARIANTS[0].background);
  EXPECT_EQ(view.board_colour, ClayTheme::VARIANTS[0].board);
  LogCounter log;
  view.apply_variant(7);  // no such variant: reported, nothing changes
  EXPECT_EQ(log.errors(), 1);
  EXPECT_EQ(view.active_variant, 0);
  EXPECT_EQ(view.crumbs.size(), 1u);
}

TEST(ClayViewWarmUp, HiddenWarmUpRunsOnceAndLeavesTheFullSizeIdle) {
  Stage stage;
  stage.setup();
  ClayView& view = *stage.view;
  const engine::FlowHandle warm = engine::start_flow(view, view.warm_hidden());
  EXPECT_TRUE(view.preparing && view.warming_hidden);
  EXPECT_EQ(view.vp->get_size(), engine::Vector2i(160, 280));
  EXPECT_EQ(view.crumb_instances->drawn_instance_count(), 1);
  // A second call while it runs changes nothing.
  const engine::FlowHandle again = engine::start_flow(view, view.warm_hidden());
  EXPECT_FALSE(again.is_running());
  const std::uint64_t before = view.vp->frames_rendered();
  stage.frames(3);
  EXPECT_FALSE(warm.is_running());
  EXPECT_EQ(view.vp->frames_rendered(), before + 1);  // one picture, at the small size
  EXPECT_TRUE(view.pipelines_ready);
  EXPECT_FALSE(view.preparing || view.warming_hidden || view.presentation_ready);
  EXPECT_EQ(view.vp->get_size(), engine::Vector2i(824, 1413));
  EXPECT_EQ(view.vp->get_update_mode(), engine::Viewport3DUpdate::Disabled);
  EXPECT_EQ(view.crumb_instances->drawn_instance_count(), 0);
  EXPECT_FALSE(view.stain_node->is_visible());
  EXPECT_EQ(view.world->get_child_count(), 8);  // the sample body is gone
  // After the pipelines are ready it returns at once.
  EXPECT_FALSE(engine::start_flow(view, view.warm_hidden()).is_running());
  stage.frames(2);
  EXPECT_EQ(view.vp->frames_rendered(), before + 1);
  EXPECT_FALSE(view.is_visible());
}

TEST(ClayViewWarmUp, ShowPreparationWaitsForTheWarmUpThenThreeDrawnFrames) {
  Stage stage;
  stage.setup();
  ClayView& view = *stage.view;
  engine::start_flow(view, view.warm_hidden());
  const engine::FlowHandle show = engine::start_flow(view, view.prepare_to_show());
  stage.frames(2);  // the warm-up's frame is drawn; the show preparation takes over
  EXPECT_TRUE(view.pipelines_ready);
  EXPECT_TRUE(view.preparing);
  EXPECT_FALSE(view.presentation_ready);
  const std::uint64_t pictures = view.vp->frames_rendered();
  stage.frames(3);
  EXPECT_FALSE(show.is_running());
  EXPECT_TRUE(view.presentation_ready);
  EXPECT_FALSE(view.preparing);
  EXPECT_EQ(view.vp->frames_rendered(), pictures);  // no second warm-up render
}

TEST(ClayViewResources, MissingOrBrokenPreparedFilesGiveOneErrorAndAGeneratedStandIn) {
  ClayInstallCopy install;
  std::filesystem::remove(install.runtime() / "form-03.pmesh");
  {
    // A receiver cut off half-way.
    std::filesystem::resize_file(install.runtime() / "receiver.pmesh", 4000);
  }
  std::filesystem::remove(install.runtime() / "floor.pmesh");
  engine::LoaderOptions options;
  options.root = install.root;
  options.workers = 0;
  engine::ResourceLoader loader(options);
  LogCounter log;
  Stage stage;
  stage.game.loader = &loader;
  stage.setup();
  ClayView& view = *stage.view;
  EXPECT_EQ(log.errors(), 2);  // the form and the receiver; a missing floor is quietly built
  ASSERT_EQ(view.forms.size(), 9u);
  EXPECT_EQ(view.forms[3]->vertex_count(), ClayView::generated_form(3)->vertex_count());
  EXPECT_EQ(view.bounds[3], view.forms[3]->get_aabb());
  EXPECT_EQ(view.receiver_mesh()->vertex_count(), 6561u);
  EXPECT_EQ(view.receiver_mesh()->arrays().positions, receiver_arrays().positions);
  auto* floor = dynamic_cast<engine::MeshNode3D*>(view.world->get_child(3));
  ASSERT_NE(floor, nullptr);
  EXPECT_EQ(floor->get_mesh()->vertex_count(), 82u * 130u);
  EXPECT_FLOAT_EQ(floor->get_position().y, -0.20f);
  // The view still warms up and may be shown.
  engine::start_flow(view, view.warm_hidden());
  stage.frames(2);
  EXPECT_TRUE(view.pipelines_ready);
}

TEST(ClayViewResources, AMissingShaderLeavesTheViewUnusable) {
  LogCounter log;
  {
    ClayShaderFolder shaders;
    std::filesystem::remove(shaders.zudev() / "clay.glsl");
    Stage stage;
    stage.setup();
    EXPECT_FALSE(stage.view->usable());
    EXPECT_EQ(log.shader_errors() + log.errors(), 1);
    engine::start_flow(*stage.view, stage.view->warm_hidden());
    stage.frames(3);
    EXPECT_FALSE(stage.view->pipelines_ready);
    EXPECT_FALSE(stage.view->preparing);
    EXPECT_FALSE(stage.view->is_visible());
  }
}

}  // namespace
}  // namespace themes::testing
