// The board-clear spectacle in the headless game node: a scripted board clear on the fifth
// placement of a Neon round runs the tiles pattern, then on the drawn look the rain, the finale,
// the waves of the spectacle and of the placement juice and the frame bounce; the round reset
// that follows leaves no reward node on screen.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "feedback/rewards/board_clear_fx.hpp"
#include "feedback/rewards/board_radiance.hpp"
#include "feedback/rewards/reward_finale.hpp"
#include "feedback/rewards/reward_spectacle.hpp"
#include "feedback/rewards/victory_rain.hpp"
#include "game_harness.hpp"
#include "themes/catalog/theme_catalog.hpp"

namespace game {
namespace {

using testing::GameHarness;
using testing::TempFolder;

board::Shape row(int length) {
  board::Shape shape;
  for (int x = 0; x < length; ++x) shape.push_back({x, 0});
  return shape;
}

board::Shape column(int length) {
  board::Shape shape;
  for (int y = 0; y < length; ++y) shape.push_back({0, y});
  return shape;
}

int visible_reward_nodes(const engine::Node& root) {
  int visible = 0;
  std::function<void(const engine::Node&)> walk = [&](const engine::Node& node) {
    for (const engine::Node* child : node.get_children()) {
      const std::string& name = child->get_name();
      if ((name == "BoardClearFX" || name == "BoardRadiance" || name == "VictoryRain" ||
           name == "BoardClearFinale" || name == "MajorClearFeedback") &&
          child->is_visible_in_tree())
        ++visible;
      walk(*child);
    }
  };
  walk(root);
  return visible;
}

TEST(BoardClearSpectacleInGame, TheFifthPlacementsBoardClearRunsTheSpectacleAndAResetEndsIt) {
  TempFolder folder;
  // Row 7 filled up to its last cell, column 7 down to row 6, then the single cell at the
  // corner clears both: the board is empty on the fifth placement.
  GameHarness h(folder.path(), {720, 1280},
                testing::scripted_trios({{row(4), row(2), row(1)}, {column(7), row(1), row(2)}}),
                {}, [](engine::LaunchSettings& launch) { launch.seeds.theme = 7; });
  Game& g = h.game();
  ASSERT_TRUE(h.start_round());
  h.frames(30);
  g._set_board_look(1, false);
  auto* rewards = dynamic_cast<feedback::rewards::RewardSpectacle*>(&g.components().rewards.get());
  ASSERT_NE(rewards, nullptr);
  h.drag_piece(0, {0, 7});
  h.drag_piece(1, {4, 7});
  h.drag_piece(2, {6, 7});
  h.frames(40);
  h.drag_piece(0, {7, 0});
  h.drag_piece(1, {7, 7});
  h.frames(6);
  const play::PlayView& view = g.play_view();
  ASSERT_EQ(view.qualified_board_clears(), 1);
  ASSERT_TRUE(rewards->is_celebrating());
  // This theme seed draws Plüsch, which takes the rain, the finale and both radiance pulses.
  ASSERT_EQ(view.look_id(), themes::PlushTheme::ID);
  // The pattern belongs to the cleared Neon look, the rest to the drawn one.
  EXPECT_TRUE(rewards->pattern().playing());
  EXPECT_EQ(rewards->pattern().appearance(), play::BoardClearPattern::Tiles);
  EXPECT_TRUE(rewards->rain().playing());
  EXPECT_TRUE(rewards->finale().playing());
  EXPECT_TRUE(rewards->frame_bouncing());
  EXPECT_GE(visible_reward_nodes(g), 3);
  // The placement juice's reward pulse and the spectacle's fill the six waves together.
  EXPECT_EQ(rewards->radiance().waves().waves().size(), 6u);
  EXPECT_TRUE(rewards->radiance().is_visible());

  g.components().notify([](play::GameEvents& follower) { follower.round_reset(); });
  EXPECT_EQ(visible_reward_nodes(g), 0);
  EXPECT_FALSE(rewards->frame_bouncing());
  EXPECT_FLOAT_EQ(view.board_nodes().frame->get_scale().x, 1.0f);
}

}  // namespace
}  // namespace game
