// The running dealer's clean-ups and narrowings: staged routes keep the answer piece out of the
// first hand, visible clean-ups wait for a long dry spell and space their searches, the domino
// allowance of stackable hands and the easy-opening ceiling.

#include <gtest/gtest.h>

#include "dealer_test_source.hpp"
#include "dealers/rhythm_dealer.hpp"
#include "shape_lookup.hpp"

namespace {

using dealers::RhythmDealer;
using dealers::TrioPlan;
using dealers_test::board_from_rows;
using dealers_test::prime;
using dealers_test::shape_id;
using dealers_test::TestSource;

struct Fixture {
  TestSource source;
  RhythmDealer dealer;
  Fixture(board::BoardMask mask, int moves, dealing::NaturalState memory = {},
          std::uint64_t seed = 11)
      : source(seed, true) {
    source.moves = moves;
    dealer.configure(source, memory);
    prime(dealer, mask);
    dealer.intent = dealer.pacing(moves, 0);
  }
};

dealing::NaturalState memory_with(int last_clear, int last_visible, int retry_at) {
  dealing::NaturalState memory;
  memory.created = true;
  memory.variation = 1.0;
  memory.rhythm_schema = 1;
  memory.rhythm_phase = "build";
  memory.rhythm_left = 2;
  memory.last_clear = last_clear;
  memory.last_visible_cleanup = last_visible;
  memory.visible_cleanup_retry_at = retry_at;
  return memory;
}

// A domino empties this board at once; the staged route must keep that family out of its first
// hand and must not empty the board before the second.
TEST(RhythmStagedRoute, AnswerPieceWaitsForTheSecondHand) {
  const board::BoardMask mask = board_from_rows({"######.."});
  int found = 0;
  for (std::uint64_t seed = 1; seed <= 6; ++seed) {
    Fixture f(mask, 80, memory_with(0, 0, 0), seed);
    f.dealer.intent.goal = true;
    f.dealer.rhythm.rebuilding = false;
    std::vector<int> answers;
    for (const auto& [family, answering] : f.dealer.direct_answers()) {
      if (family >= 0 && answering) answers.push_back(family);
    }
    ASSERT_FALSE(answers.empty());
    const std::optional<dealers::CleanupRoute> route = f.dealer.cleanup_route(mask);
    EXPECT_EQ(f.dealer.cover_minimum, 0);
    EXPECT_TRUE(f.dealer.cover_forbidden.empty());
    if (!route) continue;
    ++found;
    EXPECT_EQ(route->kind, "staged_cleanup");
    EXPECT_EQ(route->guided_seats, 3);
    EXPECT_GE(route->steps(), 4);
    EXPECT_LE(route->steps(), 6);
    EXPECT_TRUE(f.dealer.verify_route(mask, *route));
    for (int i = 0; i < 3; ++i) {
      const int family = f.dealer.family_of(route->ids[static_cast<std::size_t>(i)]);
      EXPECT_EQ(std::count(answers.begin(), answers.end(), family), 0) << i;
    }
  }
  EXPECT_GT(found, 0);
}

TEST(RhythmStagedRoute, NoRouteWithoutAGoalOrOnACrowdedBoard) {
  const board::BoardMask quiet = board_from_rows({"#######."});
  Fixture f(quiet, 80, memory_with(0, 0, 0));
  f.dealer.intent.goal = false;
  EXPECT_FALSE(f.dealer.cleanup_route(quiet).has_value());
  EXPECT_EQ(f.dealer.staged_attempts, 0);
}

TEST(RhythmVisibleCleanup, WaitsForAHundredPlacementsAndSpacesItsSearches) {
  const board::BoardMask mask = board_from_rows({"", "", "", "", "", "", "###.####", "###.####"});
  struct Case {
    int moves, last_clear, last_visible, retry_at;
    bool due;
  };
  for (const Case& c :
       {Case{99, 0, 0, 0, false}, Case{100, 0, 0, 0, true}, Case{150, 60, 0, 0, false},
        Case{150, 0, 60, 0, false}, Case{150, 0, 0, 151, false}, Case{150, 0, 0, 150, true}}) {
    Fixture f(mask, c.moves, memory_with(c.last_clear, c.last_visible, c.retry_at));
    f.dealer._offer_visible_cleanup({});
    SCOPED_TRACE(c.moves);
    EXPECT_EQ(f.dealer.rhythm.visible_cleanup_due, c.due);
    EXPECT_EQ(f.dealer.state.visible_cleanup_retry_at, c.due ? c.moves + 6 : c.retry_at);
  }
}

// No piece empties this board alone; three of them can, the first one clearing a line.
TEST(RhythmVisibleCleanup, OfferedPlanClearsEarlyAndEmptiesTheBoardLater) {
  const board::BoardMask mask =
      board_from_rows({"", "", "", "", "..######", "#..#####", "#####..#", "###..###"});
  int offered = 0;
  for (std::uint64_t seed = 1; seed <= 4; ++seed) {
    Fixture f(mask, 120, memory_with(0, 0, 0), seed);
    const std::optional<TrioPlan> plan = f.dealer._offer_visible_cleanup({});
    if (!plan) continue;
    ++offered;
    EXPECT_TRUE(plan->all_clear);
    EXPECT_TRUE(f.dealer._has_visible_cleanup(*plan));
    EXPECT_EQ(f.dealer.offered_answers(*plan), 0);
    const int clear_in = plan->extra.value("visible_cleanup_in", 0);
    EXPECT_TRUE(clear_in == 2 || clear_in == 3);
  }
  EXPECT_GT(offered, 0);
}

TrioPlan hand_of(std::array<int, 3> ids, int lines, int end) {
  TrioPlan plan;
  plan.ids = ids;
  plan.lines = lines;
  plan.end.occupied = end;
  return plan;
}

TEST(RhythmChoice, DominoAllowanceOfStackableHands) {
  const int domino = shape_id({"##"});
  const int square = shape_id({"##", "##"});
  ASSERT_GE(domino, 0);
  ASSERT_GE(square, 0);
  struct Case {
    int occupied;
    std::vector<int> kept;  // dominoes of the hands kept
  };
  for (const Case& c : {Case{20, {0}}, Case{23, {0}}, Case{24, {0, 1}}, Case{28, {0, 1}}}) {
    board::BoardMask mask = 0;
    for (int cell = 0, n = c.occupied; cell < 64 && n > 0; ++cell) {
      if (cell % 8 == cell / 8) continue;
      mask |= board::cell_bit(cell);
      --n;
    }
    Fixture f(mask, 40, memory_with(0, 0, 0));
    f.dealer.rhythm.strong_aid = false;
    const std::vector<TrioPlan> pool = {hand_of({square, square, square}, 1, c.occupied),
                                        hand_of({domino, square, square}, 1, c.occupied),
                                        hand_of({domino, domino, square}, 1, c.occupied)};
    std::vector<int> kept;
    for (const TrioPlan& plan : f.dealer._prefer_stackable_hands(pool)) {
      kept.push_back(static_cast<int>(std::count(plan.ids.begin(), plan.ids.end(), domino)));
    }
    SCOPED_TRACE(c.occupied);
    EXPECT_EQ(kept, c.kept);
  }
  // Below 24 cells with nothing domino-free, the hands stay.
  Fixture f(board_from_rows({"##"}), 40, memory_with(0, 0, 0));
  f.dealer.rhythm.strong_aid = false;
  EXPECT_EQ(f.dealer
                ._prefer_stackable_hands(
                    {hand_of({domino, 8, 8}, 0, 9), hand_of({domino, domino, 8}, 0, 9)})
                .size(),
            2u);
}

TEST(RhythmChoice, EasyOpeningCeiling) {
  auto plan = [](double difficulty, int forced) {
    TrioPlan p;
    p.difficulty = difficulty;
    p.forced = forced;
    return p;
  };
  auto difficulties = [](const std::vector<TrioPlan>& pool) {
    std::vector<double> out;
    for (const TrioPlan& p : pool) out.push_back(p.difficulty);
    return out;
  };
  EXPECT_EQ(
      difficulties(RhythmDealer::easy_opening_pool({plan(0.20, 0), plan(0.26, 0), plan(0.40, 0)})),
      (std::vector<double>{0.20, 0.26}));
  EXPECT_EQ(difficulties(RhythmDealer::easy_opening_pool(
                {plan(0.50, 0), plan(0.52, 0), plan(0.10, 1), plan(0.60, 0)})),
            (std::vector<double>{0.50, 0.52}));
  // Every hand forced: the pool stays as it was.
  EXPECT_EQ(RhythmDealer::easy_opening_pool({plan(0.5, 1), plan(0.7, 2)}).size(), 2u);
}

}  // namespace

namespace {

// The 3x3 square fits nowhere on this board; unlock plans keep their marks only with a real
// choice or when the room opens after the second piece, and a board is searched once per deal.
TEST(RhythmUnlock, DecisionEvidenceAndCache) {
  // Rows 0 to 4 hold a lattice with no free 3x3 window; clearing rows 6 and 7 opens one.
  std::vector<board::BoardMask> boards;
  for (const char* row5 : {"##...###", ".#...###"}) {
    board::BoardMask mask = 0;
    for (int cell = 0; cell < 40; ++cell) {
      if ((cell / 8 + cell % 8) % 3 == 0) mask |= board::cell_bit(cell);
    }
    mask |= board_from_rows({"", "", "", "", "", row5, ".#######", "#######."});
    boards.push_back(mask);
  }
  int plans = 0;
  for (std::uint64_t seed = 1; seed <= 8; ++seed) {
    const board::BoardMask mask = boards[seed % 2];
    Fixture f(mask, 80, memory_with(0, 0, 0), seed);
    ASSERT_FALSE(f.dealer.fits(mask, RhythmDealer::SQUARE_ID));
    const std::optional<dealers::RawTrio> raw = f.dealer.unlock_plan(mask);
    const std::uint64_t after = f.source.generator_rng().get_state();
    const std::optional<dealers::RawTrio> again = f.dealer.unlock_plan(mask);
    EXPECT_EQ(f.source.generator_rng().get_state(), after);  // cached: no draw
    ASSERT_EQ(raw.has_value(), again.has_value());
    if (!raw) continue;
    ++plans;
    EXPECT_EQ(raw->ids, again->ids);
    const dealers::PlanKey key = dealers::plan_key(raw->ids, raw->solution);
    ASSERT_TRUE(f.dealer.unlock_decisions.contains(key));
    const dealers::UnlockDecision& decision = f.dealer.unlock_decisions.at(key);
    const bool automatic =
        f.dealer.marks.contains(key) && f.dealer.marks.at(key).value("automatic_unlock", false);
    if (raw->unlock_target) {
      EXPECT_TRUE(decision.meaningful || raw->unlock_after == 2);
      EXPECT_FALSE(automatic);
    } else {
      EXPECT_FALSE(decision.meaningful);
      EXPECT_TRUE(automatic);
    }
  }
  EXPECT_GT(plans, 0);
}

}  // namespace
