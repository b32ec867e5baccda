// The safety profile: dead first moves, the bracket of the trap rate when the probe budget
// runs out, and the profile of a trio with no legal first move.

#include <gtest/gtest.h>

#include "dealer_test_source.hpp"
#include "dealers/puzzle_dealer.hpp"
#include "dealers/safety_profiler.hpp"
#include "shape_lookup.hpp"

namespace {

using dealers::PuzzleDealer;
using dealers::PuzzleSafetyProfiler;
using dealers_test::board_from_rows;
using dealers_test::prime;
using dealers_test::shape_id;
using dealers_test::TestSource;

// Blocks everywhere except the 2x2 holes given and single free cells that keep every line
// from completing; no 2x2 fits anywhere but in the holes.
board::BoardMask holes_board(bool second_hole) {
  std::vector<std::string> rows = {
      "..#####.", "..####.#", "##.##.##", ".#######",
      "##.#..##", "####..#.", "#.#.####", "####.###",
  };
  if (!second_hole) {
    rows[4] = "##.###.#";  // the second hole's cells taken, its lines kept open
    rows[5] = "####.###";
  }
  return board_from_rows(rows);
}

dealers::TrioPlan plan_of(std::array<int, 3> ids) {
  dealers::TrioPlan plan;
  plan.ids = ids;
  return plan;
}

struct Fixture {
  TestSource source{5, true};
  PuzzleDealer dealer;
  explicit Fixture(board::BoardMask mask) {
    dealer.configure(source, {});
    prime(dealer, mask);
  }
};

TEST(SafetyProfile, EveryFirstMoveDead) {
  const int block = shape_id({"##", "##"});
  const board::BoardMask mask = holes_board(true);
  Fixture f(mask);
  PuzzleSafetyProfiler profiler(f.dealer);
  const dealers::HumanProfile p = profiler.profile(mask, plan_of({block, block, block}));
  EXPECT_EQ(p.schema, 2);
  EXPECT_EQ(p.plausible_first_move_count, 2);  // equal shapes share their taken placements
  EXPECT_EQ(p.proven_dead_first_moves, 2);
  EXPECT_DOUBLE_EQ(p.estimated_trap_rate, 1.0);
  EXPECT_DOUBLE_EQ(p.direct_first_trap_rate, 1.0);
  EXPECT_DOUBLE_EQ(p.profile_coverage, 1.0);
  EXPECT_EQ(p.meaningful_first_move_count, 0);
  EXPECT_EQ(p.probe_nodes, 4);
  EXPECT_FALSE(p.budget_exhausted);
  EXPECT_EQ(p.legal_placements_per_shape, (std::vector<int>{2, 2, 2}));
  EXPECT_TRUE(p.shape_window_scarcity[0].scarce);

  // The record carries the schema 2 keys only.
  const engine::Json json = dealers::safety_profile_json(p);
  EXPECT_EQ(json.size(), 22u);
  EXPECT_FALSE(json.contains("median_end_quality"));
  EXPECT_EQ(json.at("first_moves").at(0).size(), 5u);
  EXPECT_EQ(json.at("sampling"), dealers::SAFETY_PROFILE_SAMPLING);
}

TEST(SafetyProfile, FirstMoveWithoutAnySecondIsDeadWithoutAProbe) {
  const int block = shape_id({"##", "##"});
  const board::BoardMask mask = holes_board(false);
  Fixture f(mask);
  PuzzleSafetyProfiler profiler(f.dealer);
  const dealers::HumanProfile p = profiler.profile(mask, plan_of({block, block, block}));
  ASSERT_EQ(p.first_moves.size(), 1u);
  EXPECT_EQ(p.first_moves[0].status, -1);
  EXPECT_DOUBLE_EQ(p.first_moves[0].conditional_trap_rate, 1.0);
  EXPECT_EQ(p.probe_nodes, 0);
}

TEST(SafetyProfile, NoLegalFirstMoveGivesAnEmptyProfile) {
  const board::BoardMask mask = holes_board(false);
  Fixture f(mask);
  PuzzleSafetyProfiler profiler(f.dealer);
  const dealers::HumanProfile p = profiler.profile(mask, plan_of({8, 8, 8}));
  EXPECT_EQ(p.plausible_first_move_count, 0);
  EXPECT_EQ(p.profile_coverage, 0.0);
  EXPECT_EQ(p.estimated_trap_rate, 0.0);
  EXPECT_FALSE(p.budget_exhausted);
  EXPECT_EQ(p.legal_placements_per_shape, (std::vector<int>{0, 0, 0}));
}

// Random boards and trios under small budgets: the budget holds and the estimate stays in its
// bracket.
TEST(SafetyProfile, BudgetsHoldAndTheEstimateStaysBracketed) {
  engine::Rng rng;
  rng.seed(99);
  int exhausted = 0;
  for (int i = 0; i < 300; ++i) {
    board::BoardMask mask = 0;
    const double density = rng.randf() * 0.75;
    for (int cell = 0; cell < 64; ++cell) {
      if (rng.randf() < density) mask |= board::cell_bit(cell);
    }
    mask &= ~board::full_lines(mask).clear_mask();
    std::array<int, 3> ids{};
    for (int& id : ids) {
      do {
        id = static_cast<int>(rng.randi_range(0, board::default_shape_catalog().size() - 1));
      } while (id == 1 || id == 2 || (id >= 24 && id <= 27));
    }
    Fixture f(mask);
    PuzzleSafetyProfiler profiler(f.dealer);
    profiler.probe_limit = static_cast<int>(rng.randi_range(0, 30));
    const dealers::HumanProfile p = profiler.profile(mask, plan_of(ids));
    EXPECT_LE(p.probe_nodes, profiler.probe_limit);
    EXPECT_EQ(p.budget_exhausted, p.probe_nodes >= profiler.probe_limit);
    EXPECT_LE(p.trap_rate_lower, p.estimated_trap_rate + 1e-12);
    EXPECT_LE(p.estimated_trap_rate, p.trap_rate_upper + 1e-12);
    EXPECT_LE(p.trap_rate_upper, 1.0 + 1e-12);
    EXPECT_EQ(p.known_safe_first_moves + p.proven_dead_first_moves + p.unknown_first_moves,
              p.plausible_first_move_count);
    EXPECT_LE(p.plausible_first_move_count, 6);
    if (p.unknown_first_moves > 0) ++exhausted;
  }
  EXPECT_GT(exhausted, 0);
}

}  // namespace
