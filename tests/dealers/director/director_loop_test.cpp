// The generation loop: its dead ends, the safe prefix, the starter trio, the cooldowns after an
// emptying offer, and the report it leaves.

#include <gtest/gtest.h>

#include "dealers/director/director.hpp"
#include "director_test_source.hpp"

namespace {

using namespace director;
using director_test::rows;
using director_test::TestDirectorSource;

TEST(DirectorLoop, ABoardWithoutAFittingShapeGetsNothing) {
  TestDirectorSource source;
  source.board = board::FULL_BOARD;
  Director director(source);
  // An old plan is planted first, so the check below proves that a failed deal removes it and does
  // not merely leave an unset field unset.
  director.state().director_last_plan = DirectorPlan{};
  EXPECT_TRUE(director._legacy_generate_solvable_trio().empty());
  EXPECT_FALSE(director.state().director_last_plan.has_value());
  const engine::Json report = to_json(*director.state().director_last_report);
  EXPECT_EQ(report["no_legal_catalog_move"], true);
  EXPECT_EQ(report["proof_valid"], false);
  // So full a board is urgent: the warm-up gives way to recovery.
  EXPECT_EQ(report["phase"], "recovery");
  // The start line is logged even when the deal ends without a single piece.
  EXPECT_TRUE(source.logged("GENERATOR startet"));
}

TEST(DirectorLoop, ABoardWithoutAChainOfThreeGetsTheSafePrefix) {
  // Isolated holes on a checkerboard (too many for the single cell to be allowed), and one
  // T-shaped pocket in the top left: room for one piece and nothing after it.
  board::BoardMask board = 0;
  // Cells whose column and row add up to an odd number are filled, which leaves 32 holes with no
  // empty neighbour beside, above or below them.
  for (int i = 0; i < 64; ++i) {
    if ((i % 8 + i / 8) % 2 == 1) board |= board::cell_bit(i);
  }
  // Cell 1 is (1, 0). Emptying it joins the holes at (0, 0), (2, 0) and (1, 1) into the four-cell
  // pocket.
  board &= ~board::cell_bit(1);
  TestDirectorSource source(5);
  source.board = board;
  Director director(source);
  const std::vector<board::Shape> batch = director._legacy_generate_solvable_trio();
  ASSERT_GE(batch.size(), 1u);
  ASSERT_LE(batch.size(), 2u);
  const DirectorPlan& plan = *director.state().director_last_plan;
  EXPECT_EQ(plan.shapes, batch);
  // A prefix is shown in the order in which it can be played, so the display order must be 0, 1
  // and so on. That is also why the batch can equal the plan's shapes directly.
  std::vector<int> witness_order(batch.size());
  for (std::size_t i = 0; i < batch.size(); ++i) witness_order[i] = int(i);
  EXPECT_EQ(plan.display_order, witness_order);
  // The prefix check is used because it accepts plans of fewer than three steps.
  EXPECT_TRUE(director._verify_prefix_solution(board, plan));
  const engine::Json report = to_json(*director.state().director_last_report);
  EXPECT_EQ(report["fallback_prefix"], true);
  EXPECT_EQ(report["proof_length"], int(batch.size()));
  // The prefix enters the recent shapes like a normal deal, unlike the starter trio further down,
  // which leaves them empty.
  EXPECT_EQ(director.state().recent_shapes, plan.ids);
}

TEST(DirectorLoop, AnEmptyingOfferStartsTheAllClearCooldown) {
  // Four blocks in row 0: the lying four-cell bar at (0, 0) empties the board.
  const board::BoardMask board = rows({"....####"});
  struct Case {
    int moves;
    int cooldown_before;
    int cooldown_after;  // when the published trio empties the board
  };
  // From 0, an emptying offer sets the cooldown to 3 at move 30 but only to 1 at move 0. A
  // cooldown already at 3 goes down to 2, so the offer does not start it again.
  for (const Case c : {Case{30, 0, 3}, Case{0, 0, 1}, Case{30, 3, 2}}) {
    int emptying = 0;
    for (std::uint64_t seed = 1; seed <= 120; ++seed) {
      TestDirectorSource source(seed);
      source.board = board;
      source.counters.moves = c.moves;
      source.counters.all_clear_cooldown = c.cooldown_before;
      Director director(source);
      ASSERT_EQ(director._legacy_generate_solvable_trio().size(), 3u);
      // Whether the trio empties the board depends on the seed, and an unset flag counts as no.
      // Such deals are skipped, and the count after the loop demands at least four emptying ones
      // per case.
      if (!director.state().director_last_plan->all_clear.value_or(false)) continue;
      ++emptying;
      EXPECT_EQ(source.counters.all_clear_cooldown, c.cooldown_after) << seed;
      EXPECT_EQ(director.state().director_last_report->all_clear_offered, true);
    }
    EXPECT_GT(emptying, 3) << c.moves;
  }
}

TEST(DirectorLoop, TheStarterBoardGetsARouteOrItsPlannedTrioAndStepsThePhaseOnce) {
  TestDirectorSource source(3);
  source.board = board::starter_mask(0);
  source.starter = 0;
  Director director(source);
  const std::vector<board::Shape> batch = director._legacy_generate_solvable_trio();
  ASSERT_EQ(batch.size(), 3u);
  // The deal uses up the starter index: it was 0 before and is -1 afterwards.
  EXPECT_EQ(source.starter, -1);
  EXPECT_EQ(director.state().director_phase_sets, 1);
  // The route offer in starter mode comes first (the board's authored route is among its
  // candidates); the starter board's own plan is the fallback.
  const DirectorPlan& plan = *director.state().director_last_plan;
  EXPECT_TRUE(director._verify_trio_solution(board::starter_mask(0), plan));
  // Stays true only if all three steps match the authored plan in both id and origin.
  bool own_plan = true;
  for (int i = 0; i < 3; ++i) {
    const board::RouteStep& step = board::STARTER_BOARDS[0].plan[std::size_t(i)];
    own_plan = own_plan && plan.ids[std::size_t(i)] == step.id &&
               plan.solution[std::size_t(i)] == board::Origin{step.x, step.y};
    // The batch is in display order, while ids, solution and shapes follow the order of play, so
    // display_order has to translate between the two.
    EXPECT_EQ(batch[std::size_t(i)], plan.shapes[std::size_t(plan.display_order[std::size_t(i)])]);
  }
  // Either outcome is valid: the board's own plan step for step, or another route marked as
  // opening support.
  EXPECT_TRUE(own_plan || plan.opening_support);
  EXPECT_TRUE(plan.final_mask.has_value());
  const engine::Json report = to_json(*director.state().director_last_report);
  EXPECT_EQ(report["starter"], board::STARTER_BOARDS[0].id);
  EXPECT_EQ(report["starter_name"], std::string(board::STARTER_BOARDS[0].name));
  EXPECT_EQ(report["generation_ms"], 0);
  EXPECT_TRUE(director.state().recent_shapes.empty());
}

TEST(DirectorLoop, AFullDealPublishesItsPlanAndReport) {
  TestDirectorSource source(11);
  // The step lets the test clock advance, so the generation time can be expected above zero at the
  // end. The starter test leaves it alone and expects 0.
  source.clock_step_ms = 0.25;
  Director director(source);
  const std::vector<board::Shape> batch = director._legacy_generate_solvable_trio();
  ASSERT_EQ(batch.size(), 3u);
  const DirectorPlan& plan = *director.state().director_last_plan;
  EXPECT_TRUE(plan.decisions.has_value());
  EXPECT_TRUE(plan.room.has_value());
  EXPECT_GT(*plan.decision_nodes, 0);
  EXPECT_TRUE(source.logged("GENERATOR Phase: Bewertung"));
  const engine::Json report = to_json(*director.state().director_last_report);
  // Keys are collected in the order the report yields them. The comparison is exact, so adding,
  // dropping, renaming or moving a key fails the test, and the Json type has to keep insertion
  // order, since the list is not alphabetical.
  std::vector<std::string> keys;
  for (const auto& [key, value] : report.items()) keys.push_back(key);
  const std::vector<std::string> expected = {
      "combo_path",      "combo_first_clear", "cleanup_window",  "cleanup_strength",
      "cleanup_sets_left", "cleanup_credit",  "unlock_target",   "unlock_after",
      "rhythm_build",    "rhythm_cleanup",    "combo_nudge",     "route_chance",
      "targeted_fit",    "fit_exact",         "fit_score",       "early_help",
      "assist_intensity", "phase",            "pressure",        "skill",
      "combo",           "combo_heat",        "challenge_heat",  "move_difficulty",
      "combo_difficulty", "difficulty",       "free",            "all_clear_search",
      "all_clear_offered", "forced_order_pieces", "candidates",  "proof_valid",
      "decisions",       "room",              "decision_nodes",  "generation_ms"};
  EXPECT_EQ(keys, expected);
  // The board was never set here, so all 64 cells are free.
  EXPECT_EQ(report["free"], 64);
  EXPECT_EQ(report["early_help"], true);
  EXPECT_GT(report["generation_ms"].get<double>(), 0.0);
  EXPECT_GE(report["candidates"].get<int>(), 1);
}

}  // namespace
