// A headless run of the 3D demo world: the scene, its cameras and "frame drawn" all work, the
// null 3D renderer keeps the viewport's bookkeeping, and not one GL entry point is called.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <type_traits>

#include "engine/app/app_runner.hpp"
#include "engine/app/gl_functions.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/render3d/camera_3d.hpp"
#include "engine/render3d/demo_world_3d.hpp"
#include "engine/render3d/viewport_3d.hpp"
#include "engine/render3d/world_frame_renderer.hpp"

namespace engine {
namespace {

std::atomic<int> g_gl_calls{0};

// One counting stand-in per GL signature.
template <class R, class... A>
struct Spy {
  static R call(A...) {
    ++g_gl_calls;
    if constexpr (!std::is_void_v<R>) return R{};
  }
};
template <class R, class... A>
auto spy_for(R (*)(A...)) {
  return &Spy<R, A...>::call;
}

GlFunctions spy_table() {
  GlFunctions table;
#define PLINVOR_GL_SPY(name) table.name = spy_for(static_cast<decltype(&::gl##name)>(nullptr));
  PLINVOR_GL_REQUIRED_FUNCTIONS(PLINVOR_GL_SPY)
  PLINVOR_GL_OPTIONAL_FUNCTIONS(PLINVOR_GL_SPY)
#undef PLINVOR_GL_SPY
  return table;
}

// Counts "frame drawn" and checks the camera each frame.
class FrameProbe final : public Node {
 public:
  int drawn = 0;
  int round_trips = 0;

 protected:
  void _ready() override {
    get_tree()->frame_post_draw.connect([this] {
      ++drawn;
      auto* world = dynamic_cast<DemoWorld3D*>(get_parent()->get_child(0));
      if (!world) return;
      const Camera3D* camera = world->camera();
      const Vector2 pixel(412.1f, 685.8f);
      const auto hit = Plane::horizontal(0.015f).intersect_ray(camera->project_ray(pixel));
      if (hit && camera->project_position(*hit).distance_to(pixel) < 1e-2f) ++round_trips;
    });
  }
};

TEST(Headless3D, TheWorldRunsWithoutTouchingTheGpu) {
  const GlFunctions spy = spy_table();
  const GlFunctions* before = has_current_gl_functions() ? &gl() : nullptr;
  set_current_gl_functions(&spy);
  g_gl_calls = 0;

  AppRunOptions options;
  options.mode = RunMode::Headless;
  options.size = {824, 1413};
  options.max_frames = 30;
  options.user_data_dir =
      std::filesystem::temp_directory_path() / ("plinvor-headless-3d-" + std::to_string(::getpid()));
  AppRunner runner(options);
  runner.set_game_root_factory([&](const LaunchSettings& launch) {
    EXPECT_TRUE(launch.headless);
    auto root = std::make_unique<Node>("Root");
    root->add_child(std::make_unique<DemoWorld3D>(Vector2i{824, 1413}));
    root->make_child<FrameProbe>();
    return root;
  });
  // A GL factory is set too: a headless run must never use it.
  runner.set_frame_renderer_factory([](Window& window) -> std::unique_ptr<FrameRenderer> {
    ADD_FAILURE() << "a GL renderer was made in a headless run";
    return WorldFrameRenderer::create(window);
  });
  runner.set_headless_renderer_factory(
      [] { return std::unique_ptr<FrameRenderer>(WorldFrameRenderer::create_headless()); });
  std::uint64_t pictures = 0;
  int drawn = 0, round_trips = 0;
  runner.set_frame_observer([&](SceneTree& tree, std::uint64_t) {
    Node* root = tree.get_root()->get_child(0);
    if (auto* world = dynamic_cast<DemoWorld3D*>(root->get_child(0)))
      pictures = world->viewport()->frames_rendered();
    if (auto* probe = dynamic_cast<FrameProbe*>(root->get_child(1))) {
      drawn = probe->drawn;
      round_trips = probe->round_trips;
    }
  });
  const AppRunResult result = runner.run();

  set_current_gl_functions(before);
  std::filesystem::remove_all(options.user_data_dir);
  ASSERT_TRUE(result.started) << result.error;
  EXPECT_EQ(result.frames, 30u);
  EXPECT_EQ(drawn, 30);
  EXPECT_EQ(round_trips, 30);
  EXPECT_EQ(pictures, 30u);  // the null renderer counted every picture
  EXPECT_EQ(g_gl_calls.load(), 0);
}

}  // namespace
}  // namespace engine
