// The clay view under a running game node, headless: built from the game's own layout, it
// keeps its 3D board under the 2D board; with spoilt prepared files or a missing shader it
// reports each once and the round plays on in 2D.
#include <gtest/gtest.h>

#include "clay_view_fixture.hpp"
#include "engine/render3d/viewport_3d.hpp"
#include "engine/time/flow.hpp"
#include "game_harness.hpp"
#include "log_counter.hpp"
#include "themes/zudev/view/play_clay_view_game.hpp"

namespace themes::testing {
namespace {

using plinvor::test::LogCounter;

// Frames as the app runs them: the tree, then "frame drawn" (no GPU: nothing is drawn).
void frames(game::testing::GameHarness& harness, int count) {
  for (int i = 0; i < count; ++i) {
    harness.frames(1);
    harness.tree().notify_frame_drawn();
  }
}

TEST(ClayViewInGame, FollowsTheGamesLayout) {
  game::testing::TempFolder folder;
  game::testing::GameHarness harness(folder.path());
  PlayClayViewGame owner(harness.game().play_view());
  auto* view = harness.game().make_child<ClayView>();
  view->setup(&owner);
  EXPECT_EQ(view->vp->get_size(), engine::Vector2i(824, 1413));
  const engine::Rect2 board = harness.game().play_view().board_rect();
  const engine::Vector3 centre = view->screen_point(board.get_center(), 0.015f);
  EXPECT_NEAR(centre.x, 0.0f, 3e-3f);
  EXPECT_NEAR(centre.z, 0.0f, 3e-3f);
  engine::start_flow(*view, view->warm_hidden());
  frames(harness, 3);
  EXPECT_TRUE(view->pipelines_ready);
  EXPECT_FALSE(view->is_visible());
  harness.close();
}

// The combo paint pauses while the developer menu is open: the owner answers what the game's
// developer tools say.
TEST(ClayViewInGame, TheDeveloperMenuIsOpenWhenTheGamesToolsSaySo) {
  game::testing::TempFolder folder;
  game::testing::GameHarness harness(folder.path());
  play::Components& components = harness.game().components();
  const PlayClayViewGame owner(harness.game().play_view(), nullptr, &harness.game(), &components);
  EXPECT_FALSE(owner.developer_open());
  components.developer_tools.get().open();
  ASSERT_TRUE(components.developer_tools.get().is_open());
  EXPECT_TRUE(owner.developer_open());
  components.developer_tools.get().close();
  EXPECT_FALSE(owner.developer_open());
  EXPECT_FALSE(PlayClayViewGame(harness.game().play_view()).developer_open());
  harness.close();
}

TEST(ClayViewInGame, SpoiltFilesAreReportedOnceAndTheRoundPlaysOnIn2D) {
  ClayInstallCopy install;
  std::filesystem::remove(install.runtime() / "form-05.pmesh");
  std::filesystem::resize_file(install.runtime() / "receiver.pmesh", 100);
  engine::LoaderOptions options;
  options.root = install.root;
  options.workers = 0;
  engine::ResourceLoader loader(options);
  game::testing::TempFolder folder;
  game::testing::GameHarness harness(folder.path());
  ASSERT_TRUE(harness.start_round());
  LogCounter log;
  {
    ClayShaderFolder shaders;
    std::filesystem::remove(shaders.zudev() / "stains.glsl");
    PlayClayViewGame owner(harness.game().play_view(), &loader);
    auto* view = harness.game().make_child<ClayView>();
    view->setup(&owner);
    // The form and the receiver, each once and by name; the stain shader once.
    EXPECT_EQ(log.errors(), 2);
    EXPECT_EQ(log.shader_errors(), 1);
    engine::start_flow(*view, view->warm_hidden());
    frames(harness, 30);
    EXPECT_FALSE(view->pipelines_ready);
    EXPECT_FALSE(view->is_visible());
  }
  EXPECT_EQ(harness.game().shell_mode(), "play");
  EXPECT_EQ(log.errors(), 2);
  harness.close();
}

}  // namespace
}  // namespace themes::testing
