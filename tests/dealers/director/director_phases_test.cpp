// Phases, board features, plan description, the all-clear search and the clean-up credit.

#include <gtest/gtest.h>

#include "dealers/director/director.hpp"
#include "director_test_source.hpp"

namespace {

using namespace director;
using director_test::rows;
using director_test::TestDirectorSource;

// One row of the table: a board and the features expected for it. The name becomes the suffix of
// the generated test's name.
struct FeatureCase {
  const char* name;
  board::BoardMask board;
  int isolated;
  double mobility;
  double pressure;
};

class DirectorFeatureTable : public testing::TestWithParam<FeatureCase> {};

TEST_P(DirectorFeatureTable, CountsMobilityIsolationAndPressure) {
  const FeatureCase& c = GetParam();
  TestDirectorSource source;
  Director director(source);
  const DirectorFeatures f = director._director_features(c.board);
  EXPECT_EQ(f.isolated, c.isolated);
  EXPECT_NEAR(f.mobility, c.mobility, 1e-9);
  EXPECT_NEAR(f.pressure, c.pressure, 1e-9);
  // Free and occupied cells together must cover the 8 by 8 board.
  EXPECT_EQ(f.free + f.occupied, 64);
  // Measuring a board does not decide a phase; the field is filled when a batch is begun.
  EXPECT_FALSE(f.phase.has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DirectorFeatureTable,
    testing::Values(
        FeatureCase{"empty_board", 0, 0, 1.0, 0.0},
        // Nothing fits: 0.48 for the full board plus 0.36 for no mobility.
        FeatureCase{"full_board", board::FULL_BOARD, 0, 0.0, 0.84}),
    [](const testing::TestParamInfo<FeatureCase>& info) { return std::string(info.param.name); });

TEST(DirectorFeatures, IsolatedCellsAreEmptyCellsWithoutAnEmptyNeighbour) {
  TestDirectorSource source;
  // The board is written as its holes and then inverted with ~, so each # below is an empty cell.
  Director director(source);
  // Everything taken but the corner (0,0), the middle cell (3,4) and the pair (6,6)-(7,6).
  const board::BoardMask board =
      ~rows({"#.......", "........", "........", "........", "...#....", "........",
             "......##", "........"});
  const DirectorFeatures f = director._director_features(board);
  // The four holes are free, but only (0,0) and (3,4) are isolated: the cells of the pair are each
  // other's empty neighbour.
  EXPECT_EQ(f.free, 4);
  EXPECT_EQ(f.isolated, 2);
  // Pressure tops out at 1: a board this full scores 0.45 + 0.36 x (1 - mobility) + 0.053.
  EXPECT_GT(f.pressure, 0.82);
  EXPECT_LE(f.pressure, 1.0);
}

TEST(DirectorDescribe, APieceWithoutAStartingOriginIsForcedEvenWhenEarlierStepsMakeRoom) {
  TestDirectorSource source;
  Director director(source);
  // Row 0 filled but for two cells, a checkerboard below: the domino clears row 0, and only
  // then do the two four-cell bars fit.
  board::BoardMask board = rows({"######.."});
  // Starts at index 8 to leave row 0 alone. From there on no two empty cells touch sideways, so
  // the gap in row 0 is the only place for a lying domino and no bar fits anywhere.
  for (int i = 8; i < 64; ++i) {
    if ((i % 8 + i / 8) % 2 == 1) board |= board::cell_bit(i);
  }
  DirectorPlan plan;
  // Steps are added in playing order. The domino completes row 0 and clears it, then the two bars
  // cover columns 0 to 3 and 4 to 7 and clear it again, which gives the two lines expected below.
  plan.add_step(16, {6, 0});
  plan.add_step(3, {0, 0});
  plan.add_step(3, {4, 0});
  ASSERT_TRUE(director._verify_trio_solution(board, plan));
  const DirectorPlan described = director._director_describe_plan(board, plan);
  // Forced is judged against the starting board: both bars had no origin there, although each has
  // one by its turn. The single initial option is the domino's.
  EXPECT_EQ(described.forced, 2);
  EXPECT_EQ(described.initial_options, 1);
  EXPECT_EQ(described.lines, 2);
  EXPECT_FALSE(*described.all_clear);
  // What remains is the untouched checkerboard in rows 1 to 7, so the board is not cleared.
  EXPECT_EQ(*described.final_mask, board & ~rows({"########"}));
}

// Both conditions must be met before the warm-up ends. At move 11 even eight deals stay in it; at
// move 12 the first four deals still do, and the fifth starts Build.
TEST(DirectorPhases, WarmUpLastsFourDealsAndUntilMoveTwelveThenBuilds) {
  for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
    TestDirectorSource source(seed);
    Director director(source);
    // Counters can be set after the director is built, because it reads them from the source when
    // a batch begins.
    source.counters.moves = 11;
    for (int deal = 0; deal < 8; ++deal) {
      EXPECT_EQ(*director._director_begin_batch(0).phase, DirectorPhase::WarmUp) << deal;
    }
    TestDirectorSource at_twelve(seed);
    Director later(at_twelve);
    at_twelve.counters.moves = 12;
    for (int deal = 0; deal < 4; ++deal) {
      EXPECT_EQ(*later._director_begin_batch(0).phase, DirectorPhase::WarmUp) << deal;
    }
    EXPECT_EQ(*later._director_begin_batch(0).phase, DirectorPhase::Build);
    // The length of the new phase is drawn, so only its range is fixed. The count is already 1
    // because the deal that entered the phase belongs to it.
    EXPECT_GE(later.state().director_phase_limit, 1);
    EXPECT_LE(later.state().director_phase_limit, 2);
    EXPECT_EQ(later.state().director_phase_sets, 1);
  }
}

TEST(DirectorPhases, OverridesSendTheRoundToRecovery) {
  TestDirectorSource source;
  Director director(source);
  source.counters.relief_pending = true;
  EXPECT_EQ(*director._director_begin_batch(0).phase, DirectorPhase::Recovery);
  // The request is used up by the deal that answers it; left standing, it would force recovery
  // again on the next one.
  EXPECT_FALSE(source.counters.relief_pending);
  EXPECT_EQ(director.state().director_phase_limit, 1);

  // An urgent drought during the warm-up: three dry moves early in a helped round.
  TestDirectorSource dry;
  Director warm(dry);
  dry.counters.drought = 3;
  EXPECT_EQ(*warm._director_begin_batch(0).phase, DirectorPhase::Recovery);

  // A strong clean-up window forces recovery for one deal without a draw.
  TestDirectorSource windowed;
  Director cleaning(windowed);
  // The window is opened by writing the state directly, so no draw made while opening one can blur
  // the generator check below.
  cleaning.state().cleanup_active = true;
  cleaning.state().cleanup_strength = 0.7;
  const std::uint64_t before = windowed.rng.get_state();
  EXPECT_EQ(*cleaning._director_begin_batch(0).phase, DirectorPhase::Recovery);
  // An unchanged generator state proves that nothing was drawn: neither the choice of phase nor
  // its length of 1 comes from chance here.
  EXPECT_EQ(windowed.rng.get_state(), before);
  EXPECT_EQ(cleaning.state().director_phase_limit, 1);
}

// The range 2 to 3 is requested each time, yet a short phase is cut to 1. Moves 23 and 24 sit on
// either side of the limit, and the last case shows that a combo of 10 lifts the challenge enough
// to keep the full length at move 20.
TEST(DirectorPhases, AnEarlyPressurePhaseAtLowChallengeLastsOneDeal) {
  struct Case {
    int moves;
    int combo;
    bool short_phase;
  };
  for (const Case c : {Case{0, 0, true}, Case{23, 1, true}, Case{24, 0, false},
                       Case{20, 10, false}}) {
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
      TestDirectorSource source(seed);
      Director director(source);
      source.counters.moves = c.moves;
      source.combo = c.combo;
      director._director_change_phase(DirectorPhase::Pressure, 2, 3);
      EXPECT_EQ(director.state().director_phase, DirectorPhase::Pressure);
      // Changing the phase only resets the count to 0; beginning a batch is what counts the deal,
      // which is why the warm-up test sees 1.
      EXPECT_EQ(director.state().director_phase_sets, 0);
      if (c.short_phase) {
        EXPECT_EQ(director.state().director_phase_limit, 1) << c.moves;
      } else {
        EXPECT_GE(director.state().director_phase_limit, 2) << c.moves;
      }
    }
  }
}

TEST(DirectorAllClear, FindsTheSinglePlacementThatEmptiesTheBoardAndFillsTheTrio) {
  // Row 0 holds four blocks; only the lying four-cell bar at (0, 0) empties the board.
  const board::BoardMask board = rows({"....####"});
  // Repeated over twenty seeds so that the result does not hang on one lucky draw.
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    TestDirectorSource source(seed);
    Director director(source);
    const DirectorPlan plan = director._director_search_all_clear(board);
    // One placement empties the board, but a full trio is still required, so two more pieces are
    // added that must remain playable afterwards.
    ASSERT_EQ(plan.size(), 3);
    EXPECT_EQ(plan.ids[0], 3);
    EXPECT_EQ(plan.solution[0], (board::Origin{0, 0}));
    EXPECT_TRUE(plan.targeted_clear);
    EXPECT_EQ(plan.quality, 45.0);
    EXPECT_TRUE(director._verify_trio_solution(board, plan));
    // Describing the plan replays it separately, so the all-clear is confirmed by more than the
    // search's own flag.
    EXPECT_TRUE(*director._director_describe_plan(board, plan).all_clear);
  }
}

TEST(DirectorAllClear, SearchesOnlyBoardsWithinItsLimitsAndStopsOnItsBudget) {
  TestDirectorSource source;
  Director director(source);
  source.counters.moves = 40;  // no early help: the limit is 40 occupied cells
  // An empty board has nothing to clear, so the search gives no plan.
  EXPECT_TRUE(director._director_search_all_clear(0).empty());
  // More blocks than the search takes on.
  const board::BoardMask crowded = rows({"#.#.#.#.", "########", "#.#.#.#.", "########",
                                         "#.#.#.#.", "########", "#.#.#.#.", "#.#.#..."});
  // The rows hold 4, 8, 4, 8, 4, 8, 4 and 3 blocks, 43 in all, which is just over the limit.
  ASSERT_GT(std::popcount(crowded), 40);
  EXPECT_TRUE(director._director_search_all_clear(crowded).empty());
  // No checkpoint was reached, so the board was turned away before any searching began.
  EXPECT_EQ(source.checkpoints, 0);

  // A clock that jumps past the time limit ends the search at its first budget test.
  TestDirectorSource slow;
  slow.counters.moves = 40;
  slow.clock_step_ms = 200.0;
  Director timed(slow);
  // Ten scattered blocks are well within the limit, so only the clock can end this search, and the
  // single checkpoint shows that it did so at once.
  const board::BoardMask scattered = rows({"#......#", "..#..#..", "........", ".#....#.",
                                           "........", "..#..#..", "#......#"});
  EXPECT_TRUE(timed._director_search_all_clear(scattered).empty());
  EXPECT_EQ(slow.checkpoints, 1);
}

TEST(DirectorCleanupCredit, ChangesNothingWhileThePipelineDeals) {
  TestDirectorSource source;
  source.mode = 1;
  Director director(source);
  // A long game and a long drought, so that an active credit system would have reason to react;
  // the last test of this suite opens a window with a drought of only 7 at move 36.
  source.counters.moves = 40;
  source.counters.drought = 9;
  const std::uint64_t rng_before = source.rng.get_state();
  for (int lines : {0, 1, 3}) director._reward_cleanup_note(lines);
  // An empty board together with cleared lines takes the board-clear case, which must be just as
  // inert in this mode.
  source.board = 0;
  director._reward_cleanup_note(2);
  director._start_cleanup_window();
  // A default state is the reference, since the director above started from one and nothing may
  // have changed it.
  const DirectorState fresh;
  EXPECT_EQ(director.state().cleanup_credit, fresh.cleanup_credit);
  EXPECT_EQ(director.state().cleanup_chain, fresh.cleanup_chain);
  EXPECT_EQ(director.state().cleanup_after_move, fresh.cleanup_after_move);
  EXPECT_EQ(director.state().cleanup_sets_left, fresh.cleanup_sets_left);
  EXPECT_EQ(director.state().cleanup_last_clear_move, fresh.cleanup_last_clear_move);
  EXPECT_EQ(source.rng.get_state(), rng_before);
}

TEST(DirectorCleanupCredit, QuickClearsBuildCreditAndSlowOnesHalveItFirst) {
  TestDirectorSource source;
  source.board = rows({"#"});
  Director director(source);
  // An attempt at a window sets the credit to 0, as the chain test below shows, which would break
  // the running sums.
  director.state().cleanup_after_move = 1000;  // keep every window shut
  struct Step {
    int moves;
    int lines;
    double credit;
  };
  // One line adds 1 and three lines add 1.5. At move 10 the last clear is four moves back, so 2.0
  // is halved to 1.0 before 1 is added. Move 12 clears nothing and costs 0.45, and move 13 comes
  // two moves after a clear, so its 1 is added without halving.
  for (const Step s : {Step{5, 1, 1.0}, Step{6, 1, 2.0}, Step{10, 1, 2.0}, Step{11, 3, 3.5},
                       Step{12, 0, 3.05}, Step{13, 1, 4.05}}) {
    source.counters.moves = s.moves;
    director._reward_cleanup_note(s.lines);
    EXPECT_NEAR(director.state().cleanup_credit, s.credit, 1e-9) << s.moves;
  }
  // The dry move 12 broke the chain, so the clear at move 13 starts again at 1 although the credit
  // was kept.
  EXPECT_EQ(director.state().cleanup_chain, 1);
  EXPECT_EQ(director.state().cleanup_last_clear_move, 13);
}

TEST(DirectorCleanupCredit, ABoardClearResetsTheWindowAndPostponesTheNext) {
  for (std::uint64_t seed = 1; seed <= 10; ++seed) {
    for (const int moves : {10, 30}) {
      TestDirectorSource source(seed);
      Director director(source);
      // Starts with credit saved and a window open, so that the reset has something to undo.
      director.state().cleanup_credit = 3.0;
      director.state().cleanup_active = true;
      director.state().cleanup_sets_left = 2;
      source.counters.moves = moves;
      source.board = 0;
      director._reward_cleanup_note(2);
      const DirectorState& s = director.state();
      EXPECT_EQ(s.cleanup_credit, 0.0);
      EXPECT_FALSE(s.cleanup_active);
      EXPECT_EQ(s.cleanup_sets_left, 0);
      EXPECT_EQ(s.cleanup_last_board_clear_move, moves);
      // The wait is measured from the current move. A board cleared at move 10 blocks the next
      // window for 12 to 18 moves, one cleared at move 30 for 22 to 30.
      const int wait = s.cleanup_after_move - moves;
      EXPECT_GE(wait, moves < 18 ? 12 : 22);
      EXPECT_LE(wait, moves < 18 ? 18 : 30);
    }
  }
}

TEST(DirectorCleanupCredit, ALongChainOrADroughtOpensAWindow) {
  // A chain of three clears, with the window always opening at heat 0 for some draws.
  int opened = 0;
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    TestDirectorSource source(seed);
    source.board = rows({"#"});
    Director director(source);
    for (int move = 1; move <= 3; ++move) {
      source.counters.moves = move;
      director._reward_cleanup_note(1);
    }
    // Whether the window opens is drawn, but the credit is spent and the next window pushed back
    // at least 18 moves either way, so the two checks below hold for every seed.
    opened += director.state().cleanup_sets_left > 0 ? 1 : 0;
    EXPECT_EQ(director.state().cleanup_credit, 0.0);
    EXPECT_GE(director.state().cleanup_after_move, 3 + 18);
  }
  // Between 6 and 19 of the 20 seeds must open a window, which rules out a draw that hardly ever
  // succeeds as well as one that cannot fail.
  EXPECT_GT(opened, 5);
  EXPECT_LT(opened, 20);

  TestDirectorSource dry;
  dry.board = rows({"#"});
  Director director(dry);
  dry.counters.moves = 36;
  dry.counters.drought = 7;
  director._reward_cleanup_note(0);
  EXPECT_EQ(director.state().cleanup_sets_left, 2);
  // After a drought the next window is held back by exactly 18 moves, to move 54.
  EXPECT_EQ(director.state().cleanup_after_move, 36 + 18);
  EXPECT_GE(director.state().cleanup_variation, 0.94);
  EXPECT_LE(director.state().cleanup_variation, 1.06);
}

}  // namespace
