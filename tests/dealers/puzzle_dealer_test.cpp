// The puzzle dealer's replacements: memoised geometry-rated actions, its acceptance and route
// limits, the lane-targeted construction's draws and the finalist scheme of its choice.

#include <gtest/gtest.h>

#include "dealer_test_source.hpp"
#include "dealers/puzzle_dealer.hpp"
#include "shape_lookup.hpp"

namespace {

using dealers::PuzzleDealer;
using dealers_test::board_from_rows;
using dealers_test::prime;
using dealers_test::shape_id;
using dealers_test::TestSource;

// The first `count` cells of the board's columns 0 to 6 in rows 0 to 5: no line is ever full.
board::BoardMask crowded(int count) {
  // Cells fill row by row, seven to a row: crowded(10) takes columns 0 to 6 of row 0 and columns 0
  // to 2 of row 1. The area holds 42 cells, so a larger count quietly yields 42.
  board::BoardMask mask = 0;
  for (int i = 0; i < 48 && count > 0; ++i) {
    // Leaving column 7 empty keeps each row open, and stopping before row 6 keeps each column
    // open.
    if (i % 8 == 7) continue;
    mask |= board::cell_bit(i);
    --count;
  }
  return mask;
}

// Edits the returned list, both a rating and the length, then asks again with the same arguments.
// The second answer has to equal the copy taken before the edit, so nothing a caller does may
// reach the stored entry.
TEST(PuzzleActions, MemoHandsOutCopiesThatCallersMayChange) {
  TestSource source(5, true);
  PuzzleDealer dealer;
  dealer.configure(source, {});
  const board::BoardMask mask = crowded(20);
  prime(dealer, mask);
  // One id per slot. The last argument of actions is a bit mask of open slots: 0b111 opens all
  // three, 0b010 only slot 1.
  const std::vector<int> ids{shape_id({"##"}), shape_id({"###"}), 8};
  std::vector<dealers::DealerAction> first = dealer.actions(mask, ids, 0b111);
  ASSERT_FALSE(first.empty());
  for (std::size_t k = 1; k < first.size(); ++k) EXPECT_GE(first[k - 1].rating, first[k].rating);
  const std::vector<dealers::DealerAction> kept = first;
  first.front().rating = -1000.0;
  first.pop_back();
  const std::vector<dealers::DealerAction> second = dealer.actions(mask, ids, 0b111);
  ASSERT_EQ(second.size(), kept.size());
  for (std::size_t k = 0; k < kept.size(); ++k) {
    EXPECT_EQ(second[k].rating, kept[k].rating);
    EXPECT_EQ(second[k].board, kept[k].board);
  }
  // Only the open slots are listed.
  for (const dealers::DealerAction& a : dealer.actions(mask, ids, 0b010)) EXPECT_EQ(a.slot, 1);
}

TEST(PuzzleAcceptance, SquareAtMostOnceAndRoutesOnlyOnRoomyBoards) {
  TestSource source(5, true);
  PuzzleDealer dealer;
  dealer.configure(source, {});
  prime(dealer, crowded(10));
  struct Case {
    std::array<int, 3> ids;
    bool accepted;
  };
  // Two pieces of id 8 are refused and one is accepted. The second case also shows that the limit
  // does not cover repeats in general, since id 3 appears twice in it.
  for (const Case& c : {Case{{8, 8, 3}, false}, Case{{8, 3, 3}, true}, Case{{3, 4, 5}, true}}) {
    dealers::TrioPlan plan;
    plan.ids = c.ids;
    EXPECT_EQ(dealer.acceptable(plan), c.accepted) << c.ids[0] << c.ids[1] << c.ids[2];
  }
  // 37 cells is one above the last board that may still get a route, so this pair of checks pins
  // the limit from both sides.
  prime(dealer, crowded(37));
  EXPECT_FALSE(dealer.cleanup_route(crowded(37)).has_value());
  // At 36 occupied cells the base search runs and answers exactly as the base dealer does.
  TestSource base_source(5, true);
  // The base dealer gets its own source with the same seed, so the draws of one search cannot
  // shift the generator of the other.
  dealers::NaturalDealer base;
  base.configure(base_source, {});
  prime(base, crowded(36));
  prime(dealer, crowded(36));
  const auto ours = dealer.cleanup_route(crowded(36));
  const auto theirs = base.cleanup_route(crowded(36));
  EXPECT_EQ(ours.has_value(), theirs.has_value());
  if (ours && theirs) {
    EXPECT_EQ(ours->ids, theirs->ids);
  }
}

// Follows the construction with a copy of its generator: the test repeats the draws in the same
// order and so knows which lane must have been chosen. An extra draw ahead of the lane draw inside
// construct would break the comparison.
TEST(PuzzleConstruct, EmptyBoardDrawsItsFirstLaneUniformly) {
  int targeted = 0;
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    TestSource source(seed * 0x9e3779b97f4a7c15ULL, true);  // small states start with tiny draws
    // Copied before the dealer draws anything, so replay starts from the state that construct will
    // see.
    engine::Rng replay = source.generator_rng();
    PuzzleDealer dealer;
    dealer.configure(source, {});
    prime(dealer, 0);
    // construct is called directly here, so the test fills the family weights itself, for the 64
    // free cells of an empty board.
    for (const dealers::FamilyGroup& group : dealer.groups) {
      dealer.weights[group.family] = dealer.family_weight(group.family, 64);
    }
    const std::optional<dealers::RawTrio> raw = dealer.construct(0, false, false);
    ASSERT_TRUE(raw.has_value());
    // This draw has to be taken even when the seed is then skipped, because the lane is the next
    // number in the sequence.
    if (replay.randf() < PuzzleDealer::LANE_BASE_CHANCE) continue;  // the base construction
    // A later step without any option falls back to the base construction, unmarked.
    const auto marked = dealer.marks.find(dealers::plan_key(raw->ids, raw->solution));
    if (marked == dealer.marks.end()) continue;
    ++targeted;
    const engine::Json& marks = marked->second;
    EXPECT_TRUE(marks.at("targeted_patch").get<bool>());
    const int lane = marks.at("target_lanes").at(0).get<int>();
    // The range covers 16 lanes, as many as an 8 by 8 board has rows and columns together.
    EXPECT_EQ(lane, static_cast<int>(replay.randi_range(0, 15)));
    // The gap is the whole line, so the first piece lies on it.
    const board::ShapeData& data = dealer.shape_data[static_cast<std::size_t>(raw->ids[0])];
    // Placed on an empty board, the first piece leaves just its own cells, which can then be
    // tested against the lane's mask.
    const board::BoardMask part = board::sim_place_and_clear(0, data, raw->solution[0]).board;
    EXPECT_NE(part & dealer.line_masks[static_cast<std::size_t>(lane)], 0u);
    EXPECT_TRUE(
        source._verify_trio_solution(0,
                                     std::vector<board::Shape>{source.shape_catalog()[raw->ids[0]],
                                                               source.shape_catalog()[raw->ids[1]],
                                                               source.shape_catalog()[raw->ids[2]]},
                                     raw->solution));
  }
  // Seeds that took the base construction were skipped above. Without this minimum the test could
  // pass with hardly any lane checked.
  EXPECT_GT(targeted, 15);
}

TEST(PuzzleGeometryFigures, PerimetersAndContacts) {
  TestSource source(5, true);
  PuzzleDealer dealer;
  dealer.configure(source, {});
  struct Case {
    std::vector<std::string> piece;
    std::vector<std::string> board;
    int perimeter;
    int contacts;
  };
  // The perimeter counts cell sides not shared within the piece: the three-cell corner has 3 * 4 -
  // 2 * 2 = 8. Contacts count sides touching occupied cells only, so the single cell in the
  // board's corner has 0 although it lies against two edges.
  const std::vector<Case> cases = {
      {{"#"}, {}, 4, 0},
      {{".", ".#"}, {".#", "#.#", ".#"}, 4, 4},
      {{"##"}, {"..#"}, 6, 1},
      {{"##", "##"}, {"..", "..", "##"}, 8, 2},
      {{"###", "###", "###"}, {"...#", "...#"}, 12, 2},
      {{"#.", "##"}, {}, 8, 0},
  };
  for (const Case& c : cases) {
    const board::BoardMask part = board_from_rows(c.piece);
    EXPECT_EQ(dealer.geometry.piece(part).perimeter, c.perimeter) << c.piece[0];
    EXPECT_EQ(dealer.geometry.contacts(part, board_from_rows(c.board)), c.contacts) << c.piece[0];
  }
}

// Candidates from the solver on an open board; the finalists are the profiled plans.
TEST(PuzzleChoice, TwoDrawnFinalistsPlusAMissedContinuation) {
  const board::BoardMask mask = crowded(12);
  const std::vector<std::vector<int>> trios = {{3, 4, 5}, {5, 6, 7}, {9, 10, 11}, {3, 9, 12}};
  for (std::size_t count : {std::size_t{1}, std::size_t{2}, std::size_t{4}}) {
    for (bool continuation : {false, true}) {
      // A fresh source and dealer for each combination keep draws, memos and counters of one case
      // out of the next.
      TestSource source(9, true);
      source.moves = 40;
      PuzzleDealer dealer;
      dealer.configure(source, {});
      prime(dealer, mask);
      std::vector<dealers::TrioPlan> plans;
      for (std::size_t k = 0; k < count; ++k) {
        const std::optional<dealers::RawTrio> raw = dealer.solve(mask, trios[k]);
        ASSERT_TRUE(raw.has_value());
        plans.push_back(dealer.describe(mask, *raw));
      }
      // Only the last plan is marked, so with four plans the two draws can miss it and the third
      // place comes into play.
      if (continuation) plans.back().continuation = true;
      // The choice writes the profiles into the plans passed in, which is why the checks below
      // read them from the same vector.
      const std::size_t chosen = dealer.choose_profiled(plans);
      std::size_t profiled = 0;
      for (const dealers::TrioPlan& plan : plans) profiled += plan.human_profile ? 1 : 0;
      const std::size_t drawn = std::min<std::size_t>(2, count);
      // A continuation the draws missed joins as a third finalist.
      EXPECT_GE(profiled, drawn);
      // With four plans and no continuation exactly two are profiled; with one, two or three,
      // depending on whether the draws already hit it.
      EXPECT_LE(profiled, drawn + (continuation ? 1 : 0));
      if (continuation) {
        EXPECT_TRUE(plans.back().human_profile.has_value());
      }
      ASSERT_TRUE(plans[chosen].human_profile.has_value());
      EXPECT_EQ(plans[chosen].human_profile->schema, 2);
      EXPECT_TRUE(plans[chosen].extra.contains("puzzle_profile"));
      EXPECT_TRUE(plans[chosen].extra.at("puzzle_profile").at("broad_fit_evaluated").get<bool>());
      int probes = 0;
      for (const dealers::TrioPlan& plan : plans) {
        if (plan.human_profile) probes += plan.human_profile->probe_nodes;
      }
      // The dealer's counter started at zero, so it must equal the sum over the profiled plans.
      // Probes spent elsewhere, or counted twice, would show here.
      EXPECT_EQ(dealer.sequence_evaluations, probes);
    }
  }
}

// Runs the whole deal through generate, with the cancellation armed before the dealer is
// configured. A cancelled deal must say so in its report and must not hand out a half-finished
// plan.
TEST(PuzzleChoice, CancellationEndsTheDealWithoutAPlan) {
  TestSource source(3, true);
  source.cancel_after = 1;
  PuzzleDealer dealer;
  dealer.configure(source, {});
  const dealers::DealResult result = dealer.generate(crowded(12), 20, 0);
  EXPECT_FALSE(result.plan.has_value());
  EXPECT_TRUE(result.report.cancelled());
}

}  // namespace
