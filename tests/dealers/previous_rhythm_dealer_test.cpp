// The earlier rhythm tuning: its pacing figures, its simpler assist window, no easy opening,
// the older clean-up and unlock searches, and its shorter choice.

#include "dealers/previous_rhythm_dealer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "dealer_test_source.hpp"

namespace {

using dealers::PreviousRhythmDealer;
using dealers::RhythmDealer;
using dealers_test::board_from_rows;
using dealers_test::prime;
using dealers_test::TestSource;

// Spreads small seeds over the generator's states: neighbouring small states give nearly
// equal first draws.
std::uint64_t spread(std::uint64_t seed) {
  // The product wraps modulo 2^64. The multiplier is odd, so different seeds still give different
  // states.
  return seed * 0x9e3779b97f4a7c15ULL;
}

// A source and a dealer already configured and primed on one board. The source is declared first,
// so it is built before the dealer and destroyed after it. Plain `Fixture f(...)` deduces the
// default dealer; another dealer has to be named, as in `Fixture<RhythmDealer>`. Two fixtures with
// equal arguments start from equal generator states, which the twin comparisons below rely on.
template <class Dealer = PreviousRhythmDealer>
struct Fixture {
  TestSource source;
  Dealer dealer;
  Fixture(board::BoardMask mask, const dealing::NaturalState& memory, std::uint64_t seed = 5,
          int moves = 0)
      : source(spread(seed), true) {
    // Set before `configure` and `prime`, so both already see the right move count.
    source.moves = moves;
    dealer.configure(source, memory);
    prime(dealer, mask);
  }
};

// A board with `count` blocks in row-major order.
board::BoardMask first_cells(int count) {
  // Shifting a 64-bit value by 64 is undefined, so a full board is handled apart. A count of 3
  // gives (1 << 3) - 1 = 7, the three lowest cells; a count of 0 gives the empty board.
  return count >= 64 ? ~board::BoardMask{0} : (board::BoardMask{1} << count) - 1;
}

// The curve the expected figures are built on: 0 up to move 24, 1 from move 204 on. At move 60 it
// is (36/180)^1.15, about 0.157.
double progress(int m) {
  return std::pow(std::clamp(std::max(0, m - 24) / 180.0, 0.0, 1.0), 1.15);
}

// A memory in `phase` with `left` deals to go, and no assist window or probe in reach.
dealing::NaturalState quiet_memory(const std::string& phase, int left) {
  dealing::NaturalState memory = dealers_test::created_memory(phase, left);
  // The rhythm keeps its own phase and count beside the base dealer's pair; both are given the
  // same values so that they cannot disagree.
  memory.rhythm_phase = phase;
  memory.rhythm_left = left;
  // The tests that use this memory go no further than move 80, well short of 1000.
  memory.rhythm_assist_after = 1000;
  memory.rhythm_probe_after = 1000;
  return memory;
}

// A stored count of 0 makes the next deal choose a new phase, except that the opening holds until
// move 30. `left_min` and `left_max` bound the count stored after the deal, which has already been
// taken off: a relief of 2 or 3 deals shows as 1 or 2.
TEST(PreviousRhythmPacing, FiguresByPhase) {
  struct Case {
    const char* name;
    dealing::NaturalState memory;
    int moves;
    std::string phase;
    double help;
    double target;
    double desired;
    int left_min;
    int left_max;
  };
  const double p60 = progress(60);
  const double p30 = progress(30);
  // The opening figures move in a straight line over 30 moves. At move 6 help is 0.55 - 0.25 *
  // 6/30 = 0.50, the target is 0.23 + 0.16 * 6/30 = 0.262 and the wanted occupancy is 17 + 4 *
  // 6/30 = 17.8. At move 12 the same line gives 18.6 and the row expects 20.6: the later opening
  // rows carry 2 blocks more.
  const std::vector<Case> cases = {
      {"first deal", {}, 0, "opening", 0.55, 0.23, 17.0, 0, 0},
      {"opening at 6", quiet_memory("opening", 0), 6, "opening", 0.50, 0.262, 17.8, 0, 0},
      {"opening at 12", quiet_memory("opening", 0), 12, "opening", 0.45, 0.294, 20.6, 0, 0},
      {"opening at 29", quiet_memory("opening", 0), 29, "opening", 0.55 - 0.25 * 29 / 30.0,
       0.23 + 0.16 * 29 / 30.0, 17.0 + 4.0 * 29 / 30.0 + 2.0, 0, 0},
      {"build at 30", quiet_memory("opening", 0), 30, "build", 0.10, 0.36 + 0.33 * p30,
       28.0 + 8.0 * p30, 2, 3},
      {"test", quiet_memory("build", 0), 60, "test", 0.04, 0.57 + 0.33 * p60, 36.0 + 9.0 * p60, 1,
       3},
      {"relief of 2 or 3", quiet_memory("test", 0), 60, "relief", 0.42, 0.22 + 0.33 * p60,
       26.0 + 5.0 * p60, 1, 2},
  };
  for (const Case& c : cases) {
    // Help, target and occupancy must come out the same for each seed; only the length of a new
    // phase may vary, within its bounds.
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
      Fixture f(0, c.memory, seed, c.moves);
      const dealers::DealIntent info = f.dealer.pacing(c.moves, 0);
      EXPECT_EQ(f.dealer.rhythm.rhythm_phase, c.phase) << c.name;
      EXPECT_NEAR(info.help, c.help, 1e-9) << c.name;
      EXPECT_NEAR(info.target, c.target, 1e-9) << c.name;
      EXPECT_NEAR(f.dealer.rhythm.desired_occupied, c.desired, 1e-9) << c.name;
      EXPECT_GE(f.dealer.state.rhythm_left, c.left_min) << c.name;
      EXPECT_LE(f.dealer.state.rhythm_left, c.left_max) << c.name;
      EXPECT_EQ(f.dealer.state.rhythm_schema, 1);
      EXPECT_FALSE(f.dealer.rhythm.easy_opening.has_value()) << c.name;
    }
  }
}

TEST(PreviousRhythmPacing, ReliefGoalNeedsFortyTwoBlocks) {
  for (int occ : {38, 41, 42, 48}) {
    int goals = 0;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
      Fixture f(first_cells(occ), quiet_memory("relief", 2), seed, 80);
      goals += f.dealer.pacing(80, 0).goal ? 1 : 0;
    }
    if (occ < 42) {
      EXPECT_EQ(goals, 0) << occ;
    } else {
      // From 42 blocks on the goal is left to chance, so over forty seeds it must come up at least
      // once and fail to come up at least once. The seeds are fixed, so the outcome does not
      // change from run to run.
      EXPECT_GT(goals, 0) << occ;
      EXPECT_LT(goals, 40) << occ;
    }
  }
}

TEST(PreviousRhythmAssist, WindowHoldsOneStrengthAndNoCleanupPriority) {
  // An open window in its second deal.
  dealing::NaturalState memory = quiet_memory("relief", 2);
  memory.rhythm_assist_left = 2;
  Fixture f(first_cells(30), memory, 3, 80);
  const dealers::DealIntent info = f.dealer.pacing(80, 0);
  const double p = progress(80);
  EXPECT_TRUE(f.dealer.rhythm.strong_aid);
  // The dealer reports the window with this deal still counted, 2, while the state to be saved
  // below already has it taken off, 1.
  EXPECT_EQ(f.dealer.rhythm.assist_sets_left, 2);
  EXPECT_TRUE(info.goal);
  EXPECT_DOUBLE_EQ(info.help, 0.90);
  // At move 80 the progress is about 0.261, so the target is 0.22 + 0.086 - 0.13 = 0.176. The
  // floor of 0.12 takes over only where progress is below about 0.09.
  EXPECT_NEAR(info.target, std::max(0.12, 0.22 + 0.33 * p - 0.13), 1e-9);
  EXPECT_NEAR(f.dealer.rhythm.desired_occupied, 10.0 + 4.0 * p, 1e-9);
  EXPECT_FALSE(f.dealer.rhythm.cleanup_priority.has_value());
  EXPECT_EQ(f.dealer.state.rhythm_assist_left, 1);

  // An overdue clean-up opens no priority window; only credit or chance opens one.
  for (std::uint64_t seed = 1; seed <= 30; ++seed) {
    // Unlike `quiet_memory`, this leaves `rhythm_assist_after` as it was created, so an assist
    // window may open as the test phase gives way to relief. Only the probe is pushed out of
    // reach.
    dealing::NaturalState overdue = dealers_test::created_memory("challenge", 0);
    overdue.rhythm_phase = "test";
    overdue.rhythm_probe_after = 1000;
    Fixture g(first_cells(40), overdue, seed, 80);
    const dealers::DealIntent relief = g.dealer.pacing(80, 0);
    EXPECT_EQ(g.dealer.rhythm.rhythm_phase, "relief");
    EXPECT_FALSE(g.dealer.rhythm.cleanup_priority.has_value());
    EXPECT_EQ(g.dealer.state.rhythm_cleanup_priority_until, -1);
    // Whether a window opens depends on the seed. Where it does, this is its first deal, so all 3
    // sets are still to come, at the same 0.90 help as in the later deal above.
    if (g.dealer.rhythm.strong_aid) {
      EXPECT_EQ(g.dealer.rhythm.assist_sets_left, 3);
      EXPECT_DOUBLE_EQ(relief.help, 0.90);
    }
  }
}

// Both fixtures get the same board, seed and move, so the dealer type is the only difference.
// `easy_opening` is an optional: the rhythm dealer sets it to true, while the previous one leaves
// it empty, which is not the same as false.
TEST(PreviousRhythmFine, NoEasyOpeningWhereTheRhythmDealerHasOne) {
  Fixture<RhythmDealer> current(0, {}, 5, 5);
  current.dealer.pacing(5, 0);
  EXPECT_EQ(current.dealer.rhythm.easy_opening, true);
  Fixture previous(0, {}, 5, 5);
  previous.dealer.pacing(5, 0);
  EXPECT_FALSE(previous.dealer.rhythm.easy_opening.has_value());
}

TEST(PreviousRhythmCleanup, AssistRouteIsTheBaseSearchMarkedAssist) {
  // Rows 6 and 7 lack one cell each: a clean-up route exists.
  const board::BoardMask mask = board_from_rows({"", "", "", "", "", "", "###.####", "####.###"});
  dealing::NaturalState memory = quiet_memory("relief", 2);
  memory.rhythm_assist_left = 2;
  Fixture f(mask, memory, 5, 80);
  // The route search depends on the assist state that pacing sets, so pacing comes first and its
  // intent is stored in the dealer. The assertion after it stops the test if the window did not
  // open.
  f.dealer.intent = f.dealer.pacing(80, 0);
  ASSERT_TRUE(f.dealer.rhythm.strong_aid);
  const std::optional<dealers::CleanupRoute> route = f.dealer.cleanup_route(mask);
  ASSERT_TRUE(route.has_value());
  EXPECT_EQ(route->kind, "assist_cleanup");
  // No preparation mode, even in the window's second deal: the base dealer's search.
  Fixture twin(mask, memory, 5, 80);
  twin.dealer.intent = twin.dealer.pacing(80, 0);
  // The qualified name calls the base version directly instead of the override. The twin has the
  // same seed and has made the same pacing call, so both searches start from the same generator
  // state and their ids and solutions can be compared.
  const std::optional<dealers::CleanupRoute> base = twin.dealer.NaturalDealer::cleanup_route(mask);
  ASSERT_TRUE(base.has_value());
  EXPECT_EQ(route->ids, base->ids);
  EXPECT_EQ(route->solution, base->solution);
  EXPECT_EQ(f.dealer.cover_minimum, 0);
  // A route is not yet a deal: `pad_route` makes a trio of it, `describe` adds the shapes and the
  // solution, and the replay on the original board shows that the three can be placed.
  const std::optional<dealers::RawTrio> raw = f.dealer.pad_route(mask, *route);
  ASSERT_TRUE(raw.has_value());
  const dealers::TrioPlan plan = f.dealer.describe(mask, *raw);
  EXPECT_TRUE(f.source._verify_trio_solution(mask, plan.shapes, plan.solution));
}

// Every third cell on a diagonal pattern: no run of three free cells in any line.
board::BoardMask lattice_rows(int rows) {
  // Any three neighbouring cells in a row or column have sums r + c with all three remainders, so
  // one of them is filled. Row 0 fills columns 0, 3 and 6, row 1 columns 2 and 5. With no free run
  // of three there is no room for a 3x3 square either.
  board::BoardMask mask = 0;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < 8; ++c) {
      if ((r + c) % 3 == 0) mask |= board::cell_bit(board::cell_index(c, r));
    }
  }
  return mask;
}

// Id 8 is the 3x3 square. `after` is the number of pieces placed before it and so also its
// zero-based place in the trio: after two closing pieces it stands at index 2.
TEST(PreviousRhythmUnlock, OneOrTwoClosingStepsBeforeTheTarget) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    int after;
  };
  const std::vector<Case> cases = {
      // Two single cells clear rows 6 and 7; then the square fits.
      {"two steps", {"", "", "", "", "", "##...###", ".#######", "#######."}, 2},
      // Clearing row 7 alone gives the square its room.
      {"one step", {"", "", "", "", "", ".#...###", ".#...###", "#######."}, 1},
  };
  for (const Case& c : cases) {
    // The lattice fills rows 0 to 4 and leaves the square no room there, so its room has to come
    // from rows 5 to 7. In both cases that is columns 2 to 4, which open up once the nearly full
    // rows have cleared.
    const board::BoardMask mask = lattice_rows(5) | board_from_rows(c.rows);
    Fixture f(mask, {}, 5, 200);
    // The twin runs the bare search, while `f` goes through `unlock_plan`. Equal generator states
    // afterwards show that the wrapper adds no draws of its own.
    Fixture twin(mask, {}, 5, 200);
    const std::optional<dealers::RawTrio> raw = twin.dealer._previous_unlock_plan(mask);
    ASSERT_TRUE(raw.has_value()) << c.name;
    EXPECT_EQ(raw->unlock_target, 8) << c.name;
    EXPECT_EQ(raw->unlock_after, c.after) << c.name;
    EXPECT_EQ(raw->ids[static_cast<std::size_t>(c.after)], 8) << c.name;
    const dealers::TrioPlan plan = twin.dealer.describe(mask, *raw);
    EXPECT_TRUE(twin.source._verify_trio_solution(mask, plan.shapes, plan.solution)) << c.name;

    // However late in the round, the unlock draws nothing beyond its search (no two-step
    // ramp), and a cached board draws nothing at all. Without a meaningful decision the
    // marks give way to `automatic_unlock`, also after two steps.
    const std::optional<dealers::RawTrio> first = f.dealer.unlock_plan(mask);
    const std::uint64_t searched = f.source.generator_rng().get_state();
    const std::optional<dealers::RawTrio> again = f.dealer.unlock_plan(mask);
    EXPECT_EQ(searched, twin.source.generator_rng().get_state()) << c.name;
    EXPECT_EQ(f.source.generator_rng().get_state(), searched) << c.name;
    ASSERT_TRUE(first.has_value() && again.has_value());
    EXPECT_EQ(first->ids, again->ids);
    // The decision is filed under the plan's ids and solution together. The plan keeps its unlock
    // target exactly when that decision is marked meaningful.
    const auto decision =
        f.dealer.unlock_decisions.find(dealers::plan_key(first->ids, first->solution));
    ASSERT_NE(decision, f.dealer.unlock_decisions.end());
    EXPECT_EQ(first->unlock_target.has_value(), decision->second.meaningful) << c.name;

    // Inside the cool-down no plan is searched.
    dealing::NaturalState cooling;
    // An offer at move 197 is only three moves old at move 200. The same board did yield a plan
    // above with a blank memory, so the empty answer here comes from the cool-down and not from
    // the board.
    cooling.last_unlock_offer = 197;
    Fixture g(mask, cooling, 5, 200);
    EXPECT_FALSE(g.dealer._previous_unlock_plan(mask).has_value());
  }
}

TEST(PreviousRhythmChoice, PromiseIsDealtAndVisibleCleanupIsNeverBooked) {
  const board::BoardMask mask = board_from_rows({"#.#.#.#.", ".#.#.#.#", "", "", "", "##"});
  Fixture f(mask, quiet_memory("build", 2), 9, 70);
  f.dealer.intent = f.dealer.pacing(70, 0);
  std::vector<dealers::TrioPlan> candidates;
  for (const std::vector<int>& ids :
       {std::vector<int>{7, 16, 17}, std::vector<int>{3, 5, 9}, std::vector<int>{12, 13, 18}}) {
    const std::optional<dealers::RawTrio> raw = f.dealer.solve(f.dealer.initial_mask, ids);
    ASSERT_TRUE(raw.has_value());
    candidates.push_back(f.dealer.describe(f.dealer.initial_mask, *raw));
  }
  dealers::CleanupRoute route;
  route.kind = "staged_cleanup";
  route.ids = {candidates[2].ids.begin(), candidates[2].ids.end()};
  // The route together with `continuation` marks the third candidate as the promised one. It is
  // last in the list, so taking the first entry would not pass.
  candidates[2].route = route;
  candidates[2].continuation = true;
  // Copied before the choice, so the comparison does not depend on what the list holds afterwards.
  const std::vector<int> promised_ids(candidates[2].ids.begin(), candidates[2].ids.end());

  const std::size_t chosen = f.dealer.choose_profiled(candidates);
  ASSERT_LT(chosen, candidates.size());
  EXPECT_EQ(std::vector<int>(candidates[chosen].ids.begin(), candidates[chosen].ids.end()),
            promised_ids);
  // The chosen plan carries a clean-up route, yet neither clean-up field moves from 0. The choice
  // does leave its mark in the answer window.
  EXPECT_EQ(f.dealer.state.last_visible_cleanup, 0);
  EXPECT_EQ(f.dealer.state.visible_cleanup_retry_at, 0);
  EXPECT_TRUE(f.dealer.state.rhythm_answer_window.has_value());
}

// Whole deals over random boards and memories: every dealt plan replays, a board with room
// always gets a trio, and equal inputs with equal generator state give equal deals.
TEST(PreviousRhythmDeal, PlansVerifyAndRepeat) {
  engine::Rng boards;
  boards.seed(116);
  const char* phases[] = {"opening", "build", "test", "relief"};
  for (int round = 0; round < 30; ++round) {
    board::BoardMask mask = 0;
    // At most 40 cells are drawn, and repeats fall on the same cell, so at least 24 stay empty. A
    // single cell then always fits, which is why each round below must return a plan.
    const int fill = static_cast<int>(boards.randi_range(0, 40));
    for (int k = 0; k < fill; ++k) {
      mask |= board::cell_bit(static_cast<int>(boards.randi_range(0, 63)));
    }
    const int moves = static_cast<int>(boards.randi_range(0, 150));
    const int combo = static_cast<int>(boards.randi_range(0, 4));
    dealing::NaturalState memory;
    // Every third round keeps a blank memory and so plays as a first deal. The others start inside
    // one of the four rhythm phases, with few or no deals left and sometimes an open assist
    // window.
    if (round % 3 != 0) {
      memory = dealers_test::created_memory("build", 1);
      memory.rhythm_phase = phases[round % 4];
      memory.rhythm_left = static_cast<int>(boards.randi_range(0, 2));
      memory.rhythm_assist_left = static_cast<int>(boards.randi_range(0, 2));
    }
    const std::uint64_t seed = boards.randi();
    Fixture a(mask, memory, seed, moves);
    Fixture b(mask, memory, seed, moves);
    // The fixture takes no combo, so it is set on both sources before either deals.
    a.source.combo = b.source.combo = combo;
    const dealers::DealResult first = a.dealer.generate(mask, moves, combo);
    const dealers::DealResult second = b.dealer.generate(mask, moves, combo);
    ASSERT_TRUE(first.plan.has_value()) << round;
    EXPECT_TRUE(a.source._verify_trio_solution(mask, first.plan->shapes, first.plan->solution));
    ASSERT_TRUE(second.plan.has_value());
    EXPECT_EQ(first.plan->ids, second.plan->ids) << round;
    EXPECT_EQ(first.plan->solution, second.plan->solution) << round;
    EXPECT_EQ(first.state, second.state) << round;
    // Equal plans could still hide a different number of draws; equal generator states rule that
    // out, so the following deal would agree too.
    EXPECT_EQ(a.source.generator_rng().get_state(), b.source.generator_rng().get_state());
    // This dealer must hand these three clean-up fields on exactly as it received them, whatever
    // it dealt.
    EXPECT_EQ(first.state.visible_cleanup_retry_at, memory.visible_cleanup_retry_at);
    EXPECT_EQ(first.state.last_visible_cleanup, memory.last_visible_cleanup);
    EXPECT_EQ(first.state.rhythm_cleanup_priority_until, memory.rhythm_cleanup_priority_until);
  }
}

}  // namespace
