// The stacking dealer: openness, the stacking draw, the acceptance rules, completion through
// closing placements, unlock plans and combo preservation.

#include <gtest/gtest.h>

#include <bit>

#include "dealer_test_source.hpp"
#include "dealers/stack_dealer.hpp"
#include "shape_lookup.hpp"

namespace {

using dealers::StackDealer;
using dealers_test::board_from_rows;
using dealers_test::prime;
using dealers_test::shape_id;
using dealers_test::TestSource;

struct Fixture {
  TestSource source;
  StackDealer dealer;
  explicit Fixture(board::BoardMask mask, std::uint64_t seed = 5, dealing::NaturalState memory = {})
      : source(seed, true) {
    dealer.configure(source, memory);
    prime(dealer, mask);
  }
};

// Every third cell on a diagonal pattern: no run of three free cells in any line.
board::BoardMask lattice_rows(int rows) {
  board::BoardMask mask = 0;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < 8; ++c) {
      if ((r + c) % 3 == 0) mask |= board::cell_bit(board::cell_index(c, r));
    }
  }
  return mask;
}

TEST(StackOpenness, Figures) {
  Fixture f(0);
  struct Case {
    const char* name;
    board::BoardMask mask;
    double openness;
  };
  // 40 blocks: 24 free cells, openness 0 whatever the windows.
  board::BoardMask forty = 0;
  for (int i = 0; i < 48 && std::popcount(forty) < 40; ++i) {
    if (i % 8 != 7) forty |= board::cell_bit(i);
  }
  const board::BoardMask lattice = lattice_rows(8);  // 21 or 22 blocks, no 3x3 window
  const double lattice_free = 64 - std::popcount(lattice);
  const std::vector<Case> cases = {
      {"empty", 0, 1.0},
      {"24 free", forty, 0.0},
      {"no window", lattice, std::clamp((lattice_free - 24) / 28.0, 0.0, 1.0) * 0.30},
  };
  for (const Case& c : cases) EXPECT_NEAR(f.dealer.openness(c.mask), c.openness, 1e-12) << c.name;
  EXPECT_LE(f.dealer.openness(lattice), 0.30);
}

TEST(StackDraw, EmptyBoardNeverDrawsSmallOrSpecialShapes) {
  for (std::uint64_t seed = 1; seed <= 30; ++seed) {
    Fixture f(0, seed);
    for (const dealers::FamilyGroup& group : f.dealer.groups) {
      f.dealer.weights[group.family] = f.dealer.family_weight(group.family, 64);
    }
    for (int k = 0; k < 20; ++k) {
      const int id = f.dealer.draw_index(0, {});
      ASSERT_GE(id, 0);
      EXPECT_GT(f.dealer.spec(id).cells, 2);
      EXPECT_FALSE(f.dealer.spec(id).special);
    }
  }
}

TEST(StackAcceptance, SpecialPiecesMustClearAndOpenBoardsWantCompacts) {
  const int single = shape_id({"#"});
  const int block = shape_id({"##", "##"});
  const int ell = shape_id({"#.", "#.", "##"});
  const int bar = shape_id({"####"});
  ASSERT_GE(ell, 0);
  ASSERT_GE(bar, 0);
  // Row 0 open only at its last cell.
  const board::BoardMask near_row = board_from_rows({"#######."});
  struct Case {
    const char* name;
    board::BoardMask mask;
    std::array<int, 3> ids;
    std::array<board::Origin, 3> solution;
    bool accepted;
  };
  const std::vector<Case> cases = {
      {"single closes", near_row, {single, block, block}, {{{7, 0}, {0, 4}, {3, 4}}}, true},
      {"single without clear", near_row, {single, block, block}, {{{0, 5}, {0, 2}, {3, 4}}}, false},
      {"one compact on open board", 0, {block, ell, ell}, {{{0, 0}, {3, 0}, {5, 0}}}, false},
      {"two compacts on open board", 0, {block, block, bar}, {{{0, 0}, {3, 0}, {0, 4}}}, true},
  };
  for (const Case& c : cases) {
    Fixture f(c.mask);
    dealers::RawTrio raw;
    raw.ids = c.ids;
    raw.solution = c.solution;
    dealers::TrioPlan plan = f.dealer.describe(c.mask, raw);
    ASSERT_TRUE(f.source._verify_trio_solution(c.mask, plan.shapes, plan.solution)) << c.name;
    EXPECT_EQ(f.dealer.acceptable(plan), c.accepted) << c.name;
    if (!c.accepted && c.mask == 0) {
      plan.continuation = true;
      EXPECT_TRUE(f.dealer.acceptable(plan)) << c.name;
    }
  }
}

TEST(StackComplete, FallsBackToClosingPlacements) {
  // Only single free cells, one closing row 0: no ordinary shape fits.
  const board::BoardMask mask = board_from_rows({
      "#######.",
      "#.######",
      "####.###",
      "######.#",
      "##.#####",
      "#####.##",
      ".#######",
      "###.####",
  });
  Fixture f(mask);
  const std::optional<dealers::RawTrio> raw = f.dealer.complete(f.dealer.empty_path(mask));
  ASSERT_TRUE(raw.has_value());
  EXPECT_EQ(raw->ids[0], shape_id({"#"}));
  EXPECT_GT(raw->line_counts[0], 0);

  // The memo of closing placements hands out copies.
  std::vector<dealers::StackAction> first = f.dealer.finishing(mask);
  ASSERT_FALSE(first.empty());
  const std::vector<dealers::StackAction> kept = first;
  first.front().rating = -99.0;
  first.clear();
  EXPECT_EQ(f.dealer.finishing(mask), kept);
}

TEST(StackUnlock, SquareTriedFirstAndATwoStepPlanFound) {
  // The square and every bar lack room; two single cells clear rows 6 and 7, after which the
  // square fits below row 5's run of three.
  board::BoardMask mask = lattice_rows(5);
  mask |= board_from_rows({"", "", "", "", "", "##...###", ".#######", "#######."});
  Fixture f(mask);
  const std::optional<dealers::RawTrio> raw = f.dealer.unlock_plan(mask);
  ASSERT_TRUE(raw.has_value());
  EXPECT_EQ(raw->unlock_target, 8);
  EXPECT_EQ(raw->unlock_after, 2);
  EXPECT_EQ(raw->ids[2], 8);
  const dealers::TrioPlan plan = f.dealer.describe(mask, *raw);
  EXPECT_TRUE(f.source._verify_trio_solution(mask, plan.shapes, plan.solution));

  // Inside the cool-down no plan is searched.
  dealing::NaturalState memory;
  memory.last_unlock_offer = 0;
  Fixture cooling(mask, 5, memory);
  cooling.source.moves = 5;
  EXPECT_FALSE(cooling.dealer.unlock_plan(mask).has_value());
}

TEST(StackUnlock, StartThatFreesTheTargetPutsItSecond) {
  // Clearing row 7 alone gives the square its room in rows 5 to 7, and no other line can be
  // closed by one piece.
  board::BoardMask mask = lattice_rows(5);
  mask |= board_from_rows({"", "", "", "", "", ".#...###", ".#...###", "#######."});
  Fixture f(mask);
  const std::optional<dealers::RawTrio> raw = f.dealer.unlock_plan(mask);
  ASSERT_TRUE(raw.has_value());
  EXPECT_EQ(raw->unlock_after, 1);
  EXPECT_EQ(raw->ids[1], *raw->unlock_target);

  // Preferring two steps, the one-step plan is only the fallback: the search goes on and finds
  // a genuine two-step plan through a setup move.
  Fixture prefer(mask);
  const std::optional<dealers::RawTrio> two = prefer.dealer.find_unlock_plan(mask, true);
  ASSERT_TRUE(two.has_value());
  EXPECT_EQ(two->unlock_after, 2);
  EXPECT_EQ(two->ids[2], *two->unlock_target);
  EXPECT_NE(two->ids[1], shape_id({"#"}));  // the single cell would free it in one step
  const dealers::TrioPlan plan = prefer.dealer.describe(mask, *two);
  EXPECT_TRUE(prefer.source._verify_trio_solution(mask, plan.shapes, plan.solution));
}

TEST(StackCombo, SummaryFigures) {
  struct Case {
    const char* name;
    int combo;
    int gap;
    std::array<int, 3> lines;
    bool preserved;
    int end_gap;
    int first_clear;
  };
  const std::vector<Case> cases = {
      {"no combo", 0, 0, {1, 0, 0}, false, 2, 0},
      {"clears in time", 2, 3, {1, 0, 0}, true, 2, 0},
      {"too late", 2, 3, {0, 1, 0}, false, 1, 1},
      {"nothing cleared after a clear", 1, 0, {0, 0, 0}, true, 3, -1},
  };
  for (const Case& c : cases) {
    Fixture f(0);
    f.source.combo = c.combo;
    f.source.gap = c.gap;
    dealers::TrioPlan plan;
    plan.line_counts = c.lines;
    plan.final_mask = board_from_rows({"#######."});
    const dealers::ComboInfo info = f.dealer.combo_info(plan);
    EXPECT_EQ(info.active, c.combo > 0) << c.name;
    EXPECT_EQ(info.preserved, c.preserved) << c.name;
    EXPECT_EQ(info.end_gap, c.end_gap) << c.name;
    EXPECT_EQ(info.first_clear_step, c.first_clear) << c.name;
    // The owed finisher is the best closing placement of the final board.
    EXPECT_EQ(info.next_finisher.has_value(), c.preserved && c.end_gap == 3) << c.name;
    EXPECT_EQ(info.verified_continuation, c.preserved) << c.name;
  }
  Fixture f(0);
  f.source.combo = 1;
  dealers::TrioPlan open;
  open.final_mask = 0;  // no line holds a block: nothing closes, so no finisher
  EXPECT_FALSE(f.dealer.combo_info(open).verified_continuation);
}

TEST(StackCombo, DeadlineOneSearchesOnlyTriosWhoseFirstPieceClears) {
  const board::BoardMask mask = board_from_rows({"####.###", "", "", "#", "#", "#", "#"});
  Fixture f(mask);
  const std::optional<dealers::RawTrio> raw = f.dealer.combo_build(mask, 1);
  ASSERT_TRUE(raw.has_value());
  EXPECT_GT(raw->line_counts[0], 0);
  EXPECT_LE(f.dealer.combo_search_nodes, StackDealer::COMBO_CLOSERS);
  EXPECT_TRUE(
      f.dealer.marks.at(dealers::plan_key(raw->ids, raw->solution)).at("combo_constructed"));

  // Nothing closes on the empty board: the search fails, limited only with a longer deadline.
  Fixture empty(0);
  EXPECT_FALSE(empty.dealer.combo_build(0, 1).has_value());
  EXPECT_FALSE(empty.dealer.combo_search_limited);
  const std::optional<dealers::RawTrio> later = empty.dealer.combo_build(0, 3);
  if (!later) {
    EXPECT_TRUE(empty.dealer.combo_search_limited);
  }
}

TEST(StackChoice, OwedFinisherUsedOnlyOnTheExpectedBoard) {
  const board::BoardMask mask = board_from_rows({"#######.", "", "##"});
  for (bool expected : {true, false}) {
    dealing::NaturalState memory;
    memory.created = true;
    dealers::StackAction owed;
    owed.index = shape_id({"#"});
    owed.origin = {7, 0};
    memory.combo_finisher =
        dealing::ComboFinisher{expected ? mask : mask ^ 1, dealers::to_json(owed)};
    Fixture f(mask, 11, memory);
    f.source.moves = 3;
    f.source.combo = 2;
    f.source.gap = 3;
    std::vector<dealers::TrioPlan> pool;
    const std::size_t chosen = f.dealer.choose_profiled(pool);
    if (expected) {
      ASSERT_EQ(pool.size(), 1u);
      EXPECT_TRUE(pool[chosen].extra.value("combo_commitment", false));
      EXPECT_EQ(pool[chosen].ids[0], owed.index);
    } else {
      // No finisher, so the combo search supplies the only candidate.
      for (const dealers::TrioPlan& plan : pool)
        EXPECT_FALSE(plan.extra.contains("combo_commitment"));
    }
    EXPECT_EQ(f.dealer.state.previous_square_windows, f.dealer.legal_count(mask, 8));
  }
}

}  // namespace

namespace {

// The last free place of the square lost since the previous deal: from move 9, outside the
// cool-down, an unlock is requested with chance 0.72.
TEST(StackChoice, LostSquareWindowRaisesTheUnlockChance) {
  const board::BoardMask mask = lattice_rows(8);
  int requested = 0;
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    for (int previous : {2, 0}) {
      dealing::NaturalState memory;
      memory.created = true;
      memory.previous_square_windows = previous;
      Fixture f(mask, seed * 0x9e3779b97f4a7c15ULL, memory);
      f.source.moves = 20;
      engine::Rng replay = f.source.generator_rng();
      const std::optional<dealers::RawTrio> raw =
          f.dealer.solve(mask, {shape_id({"##"}), shape_id({"#", "#"}), shape_id({"##"})});
      ASSERT_TRUE(raw.has_value());
      std::vector<dealers::TrioPlan> pool{f.dealer.describe(mask, *raw)};
      f.dealer.choose_profiled(pool);
      const double chance = previous > 0 ? 0.72 : 0.25;  // progress 0 outside a phase
      EXPECT_EQ(f.dealer.unlock_requested, replay.randf() < chance) << seed << " " << previous;
      requested += f.dealer.unlock_requested ? 1 : 0;
      EXPECT_EQ(f.dealer.state.previous_square_windows, 0);
    }
  }
  EXPECT_GT(requested, 0);
}

}  // namespace
