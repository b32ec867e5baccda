// The developer replay's trio: once armed, the next deal hands out the fixed trio without a
// dealer, proven on the replay board, leaves dealer memory and generator as they were and
// disarms the replay.
#include <gtest/gtest.h>

#include <bit>

#include "board/board_model.hpp"
#include "board/board_sim.hpp"
#include "dealing/deal_pipeline.hpp"
#include "dealing/developer_replay.hpp"
#include "test_game.hpp"

namespace dealing {
namespace {

TEST(DeveloperReplay, TheArmedDealIsTheFixedTrioOnceAndTouchesNoDealerState) {
  testing::TestGame game;
  game.board = board::DEVELOPER_REPLAY_START_MASK;
  DealPipeline pipeline(game);
  ASSERT_FALSE(pipeline.developer_replay_pending());
  pipeline.arm_developer_replay();
  ASSERT_TRUE(pipeline.developer_replay_pending());
  const std::uint64_t rng_before = game.rng.get_state();

  std::optional<std::vector<board::Shape>> trio;
  pipeline.generate_solvable_trio([&](std::vector<board::Shape> shapes) { trio = shapes; });
  // Dealt at once, without a worker.
  ASSERT_TRUE(trio.has_value());
  EXPECT_FALSE(pipeline.developer_replay_pending());
  const board::ShapeCatalog& catalog = board::default_shape_catalog();
  ASSERT_EQ(trio->size(), 3u);
  EXPECT_EQ((*trio)[0], catalog.shape(8));
  EXPECT_EQ((*trio)[1], catalog.shape(22));
  EXPECT_EQ((*trio)[2], catalog.shape(3));
  EXPECT_EQ(game.rng.get_state(), rng_before);

  ASSERT_TRUE(pipeline.last_plan().has_value());
  const dealers::TrioPlan& plan = *pipeline.last_plan();
  EXPECT_EQ(plan.ids, (std::array<int, 3>{8, 22, 3}));
  EXPECT_EQ(plan.final_mask, DEVELOPER_REPLAY_FINAL_MASK);
  EXPECT_EQ(pipeline.last_report().generator, "observed-video-debug-state");
  EXPECT_TRUE(pipeline.last_report().proof_valid);
  EXPECT_EQ(pipeline.last_report().extra["historical_seed_known"], false);
}

TEST(DeveloperReplay, TheWitnessClearsRowTwoAndEndsOnTheFinalBoard) {
  const board::ShapeCatalog& catalog = board::default_shape_catalog();
  board::BoardSim sim;
  board::BoardMask mask = board::DEVELOPER_REPLAY_START_MASK;
  EXPECT_EQ(std::popcount(mask), 21);
  int lines_first = -1;
  for (std::size_t i = 0; i < 3; ++i) {
    const board::SimPlacement step = sim.sim_place_and_clear(
        mask, catalog.shape(DEVELOPER_REPLAY_IDS[i]), DEVELOPER_REPLAY_SOLUTION[i]);
    if (i == 0) lines_first = step.cleared_lines;
    mask = step.board;
  }
  EXPECT_EQ(lines_first, 1);
  EXPECT_EQ(mask, DEVELOPER_REPLAY_FINAL_MASK);
  EXPECT_EQ(std::popcount(mask), 32);

  // On another board the trio is handed out all the same, marked unproven.
  const DeveloperReplayDeal deal = developer_replay_deal(board::FULL_BOARD, catalog);
  EXPECT_FALSE(deal.report.proof_valid);
  EXPECT_EQ(deal.shapes.size(), 3u);
}

}  // namespace
}  // namespace dealing
