// The worker's facade must answer exactly as the board library does, over its own copies.
#include <gtest/gtest.h>

#include "board/board_sim.hpp"
#include "board/shape_catalog.hpp"
#include "deal_model/puzzle_input.hpp"
#include "dealing/deal_pipeline.hpp"
#include "test_game.hpp"

namespace dealing {
namespace {

// The pipeline and its game are locals that end with this function, so the payload must hold
// everything a PuzzleInput needs. The arguments are an empty board, 3 moves, combo 1 and 2 moves
// without a clear; the counter test below expects exactly these numbers.
DealPayload catalog_payload() {
  testing::TestGame game;
  DealPipeline pipeline(game);
  return pipeline.puzzle_payload(0, 3, 1, 2, NaturalState{});
}

// Seed 99 is fixed, so a failing round comes back on the next run. All draws share one generator:
// adding, dropping or moving one changes each board and origin after it.
TEST(PuzzleInputTest, SimulationEqualsBoardLibraryOnRandomBoards) {
  const DealPayload payload = catalog_payload();
  PuzzleInput input;
  input.configure(payload);
  board::BoardSim reference;
  engine::Rng rng;
  rng.seed(99);
  const auto& catalog = payload.catalog;
  for (int round = 0; round < 200; ++round) {
    // Sparse to dense boards, so both fits and misses occur.
    BoardMask mask = 0;
    // Density is a percentage: at 25 a cell is filled when its draw from 0 to 99 is below 25. At 0
    // the board stays empty, at 60 about 38 of the 64 cells are filled.
    const int density = static_cast<int>(rng.randi_range(0, 60));
    for (int cell = 0; cell < 64; ++cell) {
      if (rng.randi_range(0, 99) < density) mask |= BoardMask{1} << cell;
    }
    for (const board::Shape& shape : catalog) {
      // Reaches one step past the board on both sides, as cells run from 0 to 7, so origins
      // outside it are compared too. Braces evaluate left to right, which keeps the order of the
      // two draws fixed.
      const board::Origin origin{static_cast<int>(rng.randi_range(-1, 8)),
                                 static_cast<int>(rng.randi_range(-1, 8))};
      ASSERT_EQ(input._sim_can_place(mask, shape, origin),
                reference.sim_can_place(mask, shape, origin));
      const auto mine = input._sim_legal_origins(mask, shape);
      const auto theirs = reference.sim_legal_origins(mask, shape);
      // With both end iterators given, std::equal also compares the lengths, so a missing or
      // surplus origin fails instead of being read past the end.
      ASSERT_TRUE(std::equal(mine.begin(), mine.end(), theirs.begin(), theirs.end()));
      const auto first = input._sim_first_legal_origin(mask, shape);
      const auto expected_first = reference.sim_first_legal_origin(mask, shape);
      ASSERT_EQ(first.found, expected_first.found);
      // On a miss only the found flag is compared; the origin is left unchecked and is not used
      // for a placement.
      if (first.found) {
        ASSERT_EQ(first.origin, expected_first.origin);
        const auto placed = input._sim_place_and_clear(mask, shape, first.origin);
        const auto expected = reference.sim_place_and_clear(mask, shape, first.origin);
        ASSERT_EQ(placed.board, expected.board);
        ASSERT_EQ(placed.cleared_lines, expected.cleared_lines);
      }
      ASSERT_EQ(input._sim_shape_data(shape).base_mask, reference.sim_shape_data(shape).base_mask);
      ASSERT_EQ(input._is_special_shape(shape), board::is_special_shape(shape));
    }
    ASSERT_EQ(input._sim_free_count(mask), board::BoardSim::sim_free_count(mask));

    // Nothing makes these placements legal, and a shape may occur twice. The test wants the same
    // verdict from both sides, whether it is yes or no.
    std::vector<board::Shape> trio;
    std::vector<board::Origin> solution;
    for (int i = 0; i < 3; ++i) {
      const auto& shape = catalog[static_cast<std::size_t>(rng.randi_range(0, catalog.size() - 1))];
      trio.push_back(shape);
      solution.push_back(
          {static_cast<int>(rng.randi_range(0, 6)), static_cast<int>(rng.randi_range(0, 6))});
    }
    ASSERT_EQ(input._verify_trio_solution(mask, trio, solution),
              reference.verify_trio_solution(mask, trio, solution));
  }
}

TEST(PuzzleInputTest, TakesCountersAndGeneratorStateFromThePayload) {
  DealPayload payload = catalog_payload();
  // Seed and state are set apart so that the check below can tell which of them the generator
  // ended up with.
  payload.rng_seed = 5;
  payload.rng_state = 777;
  PuzzleInput input;
  input.configure(payload);
  EXPECT_EQ(input.director_moves(), 3);
  EXPECT_EQ(input.combo_level(), 1);
  EXPECT_EQ(input.moves_without_clear(), 2);
  EXPECT_EQ(input.generator_rng().get_state(), 777u);  // the state wins over the seed
  EXPECT_EQ(input.REMOVED_SHAPES(),
            std::vector<int>(board::REMOVED_SHAPES.begin(), board::REMOVED_SHAPES.end()));
}

TEST(PuzzleInputTest, FlagAnswersOfWorkerAndMainThread) {
  DealPayload payload = catalog_payload();
  // Only this flag is switched off, so its answer below must come from the payload. The test keeps
  // its own pointer to the token in order to request the stop after configure.
  payload.flags.flow.windows = false;
  auto cancel = std::make_shared<PuzzleCancel>();
  payload.cancel_token = cancel;
  PuzzleInput input;
  input.configure(payload);
  for (const char* key : {"puzzle", "rhythm", "stack", "pacing", "robustness"}) {
    EXPECT_TRUE(input._flow_enabled(key)) << key;
  }
  EXPECT_FALSE(input._flow_enabled("windows"));
  EXPECT_FALSE(input._flow_enabled("previous_generator"));
  EXPECT_FALSE(input._flow_enabled("no_such_flag"));

  // The stop flag reaches the dealer only through a checkpoint.
  cancel->request();
  EXPECT_FALSE(input._flow_enabled("cancelled"));
  input._generator_checkpoint();
  EXPECT_TRUE(input.cancelled());
  EXPECT_TRUE(input._flow_enabled("cancelled"));

  testing::TestGame game;
  // The same keys get other answers on the main thread: puzzle, rhythm and stack hold for the
  // worker but not here, while pacing holds for both.
  MainThreadSource main(game, board::default_shape_catalog());
  for (const char* key : {"puzzle", "rhythm", "stack", "cancelled", "no_such_flag"}) {
    EXPECT_FALSE(main._flow_enabled(key)) << key;
  }
  EXPECT_TRUE(main._flow_enabled("pacing"));
}

// The payload's token is left as the pipeline set it, and no stop is requested. A checkpoint must
// get by with that and leave the input uncancelled.
TEST(PuzzleInputTest, WithoutATokenTheJobCannotBeCancelled) {
  PuzzleInput input;
  input.configure(catalog_payload());
  input._generator_checkpoint();
  EXPECT_FALSE(input.cancelled());
}

}  // namespace
}  // namespace dealing
