// The running dealer's figures: the phase cycle and its pacing, the domino damping, the pressure
// limit and the pressure filter's floor, the probe score, the answer window, the route check and
// the promised continuation that is always dealt.

#include <gtest/gtest.h>

#include <set>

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

// A worker source whose tuning flags a test may set.
class TunedSource : public TestSource {
 public:
  // Neighbouring seeds give unrelated generator states.
  explicit TunedSource(std::uint64_t seed) : TestSource(seed * 0x9E3779B97F4A7C15ULL + 1, true) {}
  // Hands out the member itself, so a flag changed after construction is seen by whoever reads the
  // flags next.
  const dealing::WorkerFlags& flags() const override { return tuned; }
  dealing::WorkerFlags tuned = dealing::developer_worker_flags(dealing::FlowFlags{});
};

// Sets up a dealer for one board without running the pacing; tests either call pacing or set the
// rhythm fields by hand. The source's moves and flags are set before configure, and the board is
// primed last.
struct Fixture {
  TunedSource source;
  RhythmDealer dealer;
  // A negative override leaves the ordinary target in force. Zero would not do as the default,
  // because 0.0 is itself a valid target.
  Fixture(board::BoardMask mask, int moves, dealing::NaturalState memory = {},
          std::uint64_t seed = 5, bool previous = false, double override_target = -1.0)
      : source(seed) {
    source.moves = moves;
    source.tuned.previous_generator = previous;
    source.tuned.difficulty_override = override_target;
    dealer.configure(source, memory);
    prime(dealer, mask);
  }
};

// `count` blocks, never on the diagonal, so no row or column is ever full.
board::BoardMask filled(int count) {
  board::BoardMask mask = 0;
  for (int cell = 0; cell < 64 && count > 0; ++cell) {
    // Each row and each column crosses the diagonal once and so keeps one gap. At most 56 cells
    // can be filled; filled(20) occupies cells in rows 0 to 2 only.
    if (cell % 8 == cell / 8) continue;
    mask |= board::cell_bit(cell);
    --count;
  }
  return mask;
}

// Four blocks in columns 0, 1, 3 and 4 of row 7. That row still lacks four cells and no column
// holds more than one block.
const board::BoardMask kQuiet = board_from_rows({"", "", "", "", "", "", "", "##.##"});

// Memory of a round already under way: created and rhythm_schema carry the values that the first
// deal of a round leaves in the state. The variation of 1.0 is neutral as a factor.
dealing::NaturalState rhythm_memory(const char* phase, int left) {
  dealing::NaturalState memory;
  memory.created = true;
  memory.variation = 1.0;
  memory.rhythm_schema = 1;
  memory.rhythm_phase = phase;
  memory.rhythm_left = left;
  return memory;
}

// Starts from an empty memory, so pacing has to create the state as well as the intent. The
// figures are the same as those at placement 12, where the ramp of the next test begins.
TEST(RhythmPacing, FirstDealOfARoundIsAnEasyOpening) {
  Fixture f(0, 0);
  const dealers::DealIntent intent = f.dealer.pacing(0, 0);
  EXPECT_EQ(intent.phase, "opening");
  EXPECT_EQ(f.dealer.rhythm.rhythm_phase, "opening");
  EXPECT_EQ(f.dealer.state.rhythm_left, 0);
  EXPECT_EQ(f.dealer.state.rhythm_schema, 1);
  EXPECT_TRUE(f.dealer.state.created);
  EXPECT_NEAR(intent.help, 0.55, 1e-12);
  EXPECT_NEAR(intent.target, 0.23, 1e-12);
  EXPECT_NEAR(f.dealer.rhythm.desired_occupied, 18.0, 1e-12);
  EXPECT_EQ(f.dealer.rhythm.easy_opening, std::optional<bool>(true));
  EXPECT_FALSE(intent.goal);
}

TEST(RhythmPacing, OpeningRampsTowardsPlacementThirty) {
  struct Case {
    int moves;
    double help, target, desired;
  };
  // The ramp covers placements 12 to 30 with the share (moves - 12) / 18. At 21 the share is one
  // half: help 0.55 - 0.125 = 0.425, target 0.23 + 0.08 = 0.31, desired occupancy 18 + 2.5 = 20.5.
  for (const Case& c :
       {Case{12, 0.55, 0.23, 18.0}, Case{21, 0.425, 0.31, 20.5},
        Case{29, 0.55 - 0.25 * 17 / 18, 0.23 + 0.16 * 17 / 18, 18.0 + 5.0 * 17 / 18}}) {
    dealing::NaturalState memory = rhythm_memory("opening", 0);
    memory.last_clear = c.moves;  // no opening goal can be drawn
    Fixture f(kQuiet, c.moves, memory);
    const dealers::DealIntent intent = f.dealer.pacing(c.moves, 0);
    SCOPED_TRACE(c.moves);
    EXPECT_EQ(f.dealer.rhythm.rhythm_phase, "opening");
    EXPECT_NEAR(intent.help, c.help, 1e-9);
    EXPECT_NEAR(intent.target, c.target, 1e-9);
    EXPECT_NEAR(f.dealer.rhythm.desired_occupied, c.desired, 1e-9);
  }
}

// From placement 30 the opening gives way to a build of 3 or 4 deals, then a test.
TEST(RhythmPacing, BuildBeginsAtPlacementThirtyForThreeOrFourDeals) {
  std::set<int> lengths;
  for (std::uint64_t seed = 1; seed <= 24; ++seed) {
    // The stored number of deals left must not matter: neither 0 ends the opening before placement
    // 30 nor 5 stretches it beyond.
    for (int stored_left : {0, 5}) {
      dealing::NaturalState memory = rhythm_memory("opening", stored_left);
      // The fixture takes the memory by value, so this look at placement 29 leaves the memory used
      // by the loop below unchanged.
      Fixture before(kQuiet, 29, memory, seed);
      before.dealer.pacing(29, 0);
      EXPECT_EQ(before.dealer.rhythm.rhythm_phase, "opening");

      int m = 30;
      int build_deals = 0;
      std::string phase = "build";
      // The starting value of phase only lets the loop begin. The cap of ten deals ends it should
      // the build never give way, and the set of lengths then fails the test.
      while (phase == "build" && build_deals < 10) {
        // Each deal gets a new dealer that knows the round only through the memory carried over.
        // The seed depends on the placement too, so successive deals do not repeat the same draws.
        Fixture f(kQuiet, m, memory, seed + 100 * static_cast<std::uint64_t>(m));
        const dealers::DealIntent intent = f.dealer.pacing(m, 0);
        phase = f.dealer.rhythm.rhythm_phase;
        if (phase == "build") {
          EXPECT_EQ(intent.phase, "build");
          ++build_deals;
        } else {
          // The phase has two names: the rhythm calls it test, while the intent reports it as
          // challenge.
          EXPECT_EQ(phase, "test");
          EXPECT_EQ(intent.phase, "challenge");
        }
        // Carries the phase and its remaining deals to the next fixture; without this each deal
        // would start again from the opening memory.
        memory = f.dealer.state;
        ++m;
      }
      lengths.insert(build_deals);
    }
  }
  // Both lengths have to turn up among the seeds, and no other may.
  EXPECT_EQ(lengths, (std::set<int>{3, 4}));
}

// Each case stores a phase with no deals left, so the next pacing call must move on to the
// following phase and draw its length.
TEST(RhythmPacing, PhaseMachineLengths) {
  struct Case {
    const char* stored;
    int combo;
    const char* next;
    int lo, hi;  // deals of the new phase
  };
  // The combo lengthens the test phase by shifting both ends of the range: 2 to 4 deals at 0, 3 to
  // 5 at 40 and 4 to 6 at 90.
  for (const Case& c : {Case{"build", 0, "test", 2, 4}, Case{"build", 40, "test", 3, 5},
                        Case{"build", 90, "test", 4, 6}, Case{"test", 0, "relief", 3, 4},
                        Case{"relief", 0, "build", 3, 4}}) {
    std::set<int> seen;
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
      dealing::NaturalState memory = rhythm_memory(c.stored, 0);
      memory.last_clear = 40;  // no relief goal
      Fixture f(kQuiet, 40, memory, seed);
      f.dealer.pacing(40, c.combo);
      EXPECT_EQ(f.dealer.state.rhythm_phase, c.next);
      // The deal being paced already belongs to the new phase and is no longer in rhythm_left,
      // hence the one added.
      seen.insert(f.dealer.state.rhythm_left + 1);
    }
    SCOPED_TRACE(std::string(c.stored) + " combo " + std::to_string(c.combo));
    // The set is ordered, so its first and last elements are the shortest and longest length seen.
    // Both ends must be reached within the 60 seeds.
    EXPECT_EQ(*seen.begin(), c.lo);
    EXPECT_EQ(*seen.rbegin(), c.hi);
  }
}

// A pending combo drop is used up by the next pacing call in either case. Outside a test it brings
// a relief deal; during a test it is dropped without one.
TEST(RhythmPacing, ComboDropReliefOutsideATest) {
  const board::BoardMask crowded = filled(36);
  {
    dealing::NaturalState memory = rhythm_memory("opening", 0);
    memory.rhythm_combo_drop = true;
    memory.last_clear = 20;
    Fixture f(crowded, 20, memory);
    f.dealer.pacing(20, 0);
    EXPECT_EQ(f.dealer.rhythm.rhythm_phase, "relief");
    EXPECT_EQ(f.dealer.state.rhythm_left, 1);
    EXPECT_EQ(f.dealer.state.rhythm_last_relief, 20);
    EXPECT_FALSE(f.dealer.state.rhythm_combo_drop);
    // Continues from the state just written. One placement later the opening is back, although
    // rhythm_left was stored as 1, because the round is still below placement 30.
    Fixture next(crowded, 21, f.dealer.state);
    next.dealer.pacing(21, 0);
    EXPECT_EQ(next.dealer.rhythm.rhythm_phase, "opening");
  }
  {
    dealing::NaturalState memory = rhythm_memory("test", 2);
    memory.rhythm_combo_drop = true;
    Fixture f(crowded, 60, memory);
    f.dealer.pacing(60, 0);
    EXPECT_EQ(f.dealer.rhythm.rhythm_phase, "test");
    EXPECT_FALSE(f.dealer.state.rhythm_combo_drop);
    // The value -100 was not set by this test; it is what a fresh memory holds, so it shows that
    // no relief was recorded.
    EXPECT_EQ(f.dealer.state.rhythm_last_relief, -100);
  }
}

// The relief goal needs 36 to 40 occupied cells; the draw decides only inside that band.
TEST(RhythmPacing, ReliefGoalBand) {
  // The two edges of the band and the cells just outside them. Outside, no seed may produce a
  // goal; inside, the draw may refuse, so one goal among the 40 seeds is enough.
  for (int occ : {35, 36, 40, 41}) {
    int goals = 0;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
      dealing::NaturalState memory = rhythm_memory("relief", 2);
      memory.rhythm_assist_after = 500;  // no assist window
      Fixture f(filled(occ), 80, memory, seed);
      goals += f.dealer.pacing(80, 0).goal ? 1 : 0;
    }
    SCOPED_TRACE(occ);
    if (occ == 35 || occ == 41) {
      EXPECT_EQ(goals, 0);
    } else {
      EXPECT_GT(goals, 0);
    }
  }
}

// The rebuild lasts until placement 64 and the deal is at 60. The rest of the setup invites what
// rebuilding must hold back: 38 cells lie in the relief goal's band, and the assist and probe
// waits are already over.
TEST(RhythmPacing, RebuildingAfterABoardClear) {
  for (const char* phase : {"relief", "build", "test"}) {
    dealing::NaturalState memory = rhythm_memory(phase, 2);
    memory.rhythm_rebuild_until = 64;
    memory.rhythm_assist_after = 0;
    memory.rhythm_probe_after = 0;
    memory.success_credit = 9.0;
    Fixture f(filled(38), 60, memory);
    const dealers::DealIntent intent = f.dealer.pacing(60, 0);
    SCOPED_TRACE(phase);
    EXPECT_TRUE(f.dealer.rhythm.rebuilding);
    EXPECT_FALSE(intent.goal);
    EXPECT_LE(intent.help, 0.28);
    EXPECT_GE(f.dealer.rhythm.desired_occupied, 22.0);
    EXPECT_FALSE(f.dealer.rhythm.strong_aid);
    EXPECT_FALSE(f.dealer.rhythm.challenge_probe);
  }
}

// An override of 0.0 must count as set, not as absent. Placement 3 would otherwise be an easy
// opening with a target of 0.23, and that flag has to go off as well.
TEST(RhythmPacing, DifficultyOverrideReplacesTheTarget) {
  Fixture f(0, 3, {}, 5, false, 0.0);
  const dealers::DealIntent intent = f.dealer.pacing(3, 0);
  EXPECT_EQ(intent.target, 0.0);
  EXPECT_EQ(f.dealer.rhythm.easy_opening, std::optional<bool>(false));
}

TEST(RhythmWeights, DominoDampingFollowsTheFreeCells) {
  const int domino = shape_id({"##"});
  ASSERT_GE(domino, 0);
  struct Case {
    int free;
    bool previous;
    double factor;
  };
  // The factor is 0.30 from 26 free cells upwards and 0.90 from 10 downwards. At 18, halfway
  // between, it is 0.60. The earlier tuning leaves the weight undamped.
  for (const Case& c : {Case{40, false, 0.30}, Case{26, false, 0.30}, Case{18, false, 0.60},
                        Case{10, false, 0.90}, Case{4, false, 0.90}, Case{40, true, 1.0}}) {
    Fixture f(kQuiet, 5, {}, 5, c.previous);
    f.dealer.pacing(5, 0);
    // The qualified call skips the override and returns the weight before damping, so the test
    // checks the factor alone and does not depend on the base figure.
    const double base = f.dealer.StackDealer::family_weight(domino, c.free);
    SCOPED_TRACE(c.free);
    EXPECT_NEAR(f.dealer.family_weight(domino, c.free), base * c.factor, 1e-12);
  }
}

// Pressure applies below the limit: 38 cells, 40 from combo level 70, 44 with the earlier tuning.
TEST(RhythmPressure, OccupancyAtWhichPressureApplies) {
  struct Case {
    int occupied;
    int combo;
    bool previous;
    bool applies;
  };
  // The limit itself is excluded: 37 cells build pressure and 38 do not. At 39 cells the combo
  // decides, with 69 still too low and 70 enough to raise the limit to 40.
  for (const Case& c :
       {Case{37, 0, false, true}, Case{38, 0, false, false}, Case{39, 69, false, false},
        Case{39, 70, false, true}, Case{40, 70, false, false}, Case{43, 0, true, true},
        Case{44, 0, true, false}}) {
    Fixture f(filled(c.occupied), 40, {}, 5, c.previous);
    // The scoring takes the combo from the source, since no pacing call passes one in here.
    f.source.combo = c.combo;
    f.dealer.rhythm.rhythm_phase = "build";
    TrioPlan plan;
    plan.ids = {0, 0, 0};
    plan.end.occupied = c.occupied;
    // The returned score is not needed. The call is made for the profile it files under the plan's
    // key, which the test reads next.
    f.dealer._pressure_score(plan, 0.0);
    const dealers::RhythmProfile& profile =
        f.dealer.rhythm_profiles.at(dealers::plan_key(plan.ids, plan.solution));
    SCOPED_TRACE(std::to_string(c.occupied) + " combo " + std::to_string(c.combo));
    EXPECT_EQ(profile.pressure_build, c.applies);
  }
}

// Turns one condition at a time against a setup that does build pressure, resetting strong_aid
// before the goal is tried so that each refusal has a single cause.
TEST(RhythmPressure, NothingBuildsEarlyInAnAssistOrWithAGoal) {
  Fixture f(filled(30), 40);
  f.dealer.rhythm.rhythm_phase = "build";
  EXPECT_TRUE(f.dealer._building_pressure());
  f.dealer.rhythm.strong_aid = true;
  EXPECT_FALSE(f.dealer._building_pressure());
  f.dealer.rhythm.strong_aid = false;
  f.dealer.intent.goal = true;
  EXPECT_FALSE(f.dealer._building_pressure());
  Fixture early(filled(30), 11);
  early.dealer.rhythm.rhythm_phase = "build";
  EXPECT_FALSE(early.dealer._building_pressure());
}

TrioPlan ending(int occupied, bool all_clear = false, int lines = 0) {
  static int serial = 0;
  TrioPlan plan;
  plan.ids = {0, 0, 0};
  // Profiles are stored by ids and solution, so plans with equal steps would share one entry. The
  // running number gives 64 different first steps before it repeats.
  plan.solution[0] = {serial % 8, (serial / 8) % 8};  // distinct keys
  ++serial;
  plan.end.occupied = occupied;
  plan.all_clear = all_clear;
  plan.lines = lines;
  return plan;
}

TEST(RhythmPressure, FilterFloor) {
  struct Case {
    int occupied;
    std::vector<int> ends;
    std::vector<int> kept;
  };
  // The floor is not simply the present occupancy. From 28 cells an end of 29 is dropped and 30
  // kept; from 32 an end of 30 still passes; from 30 an end of 29 passes and 27 does not.
  for (const Case& c : {Case{28, {29, 30, 35}, {30, 35}}, Case{32, {29, 30, 33}, {30, 33}},
                        Case{30, {27, 29}, {29}}}) {
    Fixture f(filled(c.occupied), 40);
    f.dealer.rhythm.rhythm_phase = "test";
    std::vector<TrioPlan> pool;
    for (int end : c.ends) pool.push_back(ending(end));
    pool.push_back(ending(0, true));                  // empties the board
    // It ends as full as the last kept hand, so only its three cleared lines can rule it out. If
    // it stayed, that figure would appear twice in kept.
    pool.push_back(ending(c.ends.back(), false, 3));  // clears too much
    std::vector<int> kept;
    for (const TrioPlan& plan : f.dealer._pressure_filter(pool)) kept.push_back(plan.end.occupied);
    SCOPED_TRACE(c.occupied);
    EXPECT_EQ(kept, c.kept);
    EXPECT_TRUE(f.dealer.rhythm_filters.contains("build_before_release"));
  }
  {
    // Nothing keeps the floor: the pool stays as it was.
    Fixture f(filled(32), 40);
    f.dealer.rhythm.rhythm_phase = "build";
    const std::vector<TrioPlan> pool = {ending(20), ending(0, true)};
    EXPECT_EQ(f.dealer._pressure_filter(pool).size(), 2u);
    // The filter enters its name only when it has narrowed the pool, not when it falls back to the
    // whole of it.
    EXPECT_FALSE(f.dealer.rhythm_filters.contains("build_before_release"));
  }
  // The opening scores pressure but never filters on it.
  Fixture opening(filled(28), 20);
  opening.dealer.rhythm.rhythm_phase = "opening";
  // An end of 10 from 28 cells is far below the present occupancy, yet it must stay in the pool
  // during the opening.
  const std::vector<TrioPlan> pool = {ending(10), ending(31)};
  EXPECT_EQ(opening.dealer._pressure_filter(pool).size(), 2u);
}

TEST(RhythmProbe, ScoreOfAngularPieces) {
  const int l_piece = shape_id({"#.", "#.", "##"});
  const int square = shape_id({"###", "###", "###"});
  ASSERT_GE(l_piece, 0);
  ASSERT_GE(square, 0);
  Fixture f(kQuiet, 40);
  // The scores below rest on this classification, so the test stops here if either piece is
  // classed differently.
  ASSERT_TRUE(f.dealer.angular(l_piece));
  ASSERT_FALSE(f.dealer.angular(square));
  struct Case {
    std::array<int, 3> ids;
    bool probe;
    double change;
  };
  // A single angular piece changes the score by 1.4. From the second on, each takes off 0.65: two
  // give -0.65 and three give -1.3. With the probe off, the pieces change nothing.
  for (const Case& c :
       {Case{{l_piece, square, square}, true, 1.4}, Case{{l_piece, l_piece, l_piece}, true, -1.3},
        Case{{l_piece, l_piece, square}, true, -0.65},
        Case{{l_piece, square, square}, false, 0.0}}) {
    f.dealer.rhythm.challenge_probe = c.probe;
    TrioPlan plan;
    plan.ids = c.ids;
    // Subtracting the starting score of 2.0 leaves only what the probe adds.
    EXPECT_NEAR(f.dealer._fine_score(plan, 2.0) - 2.0, c.change, 1e-12);
  }
}

// The same direct answers are held back two deals in a row, then allowed.
TEST(RhythmChoice, AnswerWindow) {
  // Row 0 lacks only its last cell. The families that answer it are read from a separate dealer
  // first and then used as the stored window, so the test does not fix their numbers.
  const board::BoardMask almost = board_from_rows({"#######."});
  std::vector<int> now;
  {
    Fixture f(almost, 40);
    for (const auto& [family, answers] : f.dealer.direct_answers()) {
      if (family >= 0 && answers) now.push_back(family);
    }
  }
  ASSERT_FALSE(now.empty());
  struct Case {
    std::optional<dealing::AnswerWindow> stored;
    bool rebuilding;
    int age;
    bool defer;
  };
  // Without a stored window the age starts at 0. The same families raise it from 0 to 1 and then
  // to 2, where the holding back ends. Other families, here 99, start again at 0. While
  // rebuilding, the answers are held back even at age 2.
  for (const Case& c :
       {Case{std::nullopt, false, 0, true}, Case{dealing::AnswerWindow{now, 0}, false, 1, true},
        Case{dealing::AnswerWindow{now, 1}, false, 2, false},
        Case{dealing::AnswerWindow{{99}, 1}, false, 0, true},
        Case{dealing::AnswerWindow{now, 1}, true, 2, true}}) {
    dealing::NaturalState memory = rhythm_memory("build", 2);
    memory.rhythm_answer_window = c.stored;
    Fixture f(almost, 40, memory);
    // Set by hand after the fixture is built, because update_answer_window is called without a
    // pacing call before it.
    f.dealer.rhythm.rebuilding = c.rebuilding;
    f.dealer.update_answer_window();
    ASSERT_TRUE(f.dealer.state.rhythm_answer_window.has_value());
    EXPECT_EQ(f.dealer.state.rhythm_answer_window->families, now);
    EXPECT_EQ(f.dealer.state.rhythm_answer_window->age, c.age);
    EXPECT_EQ(f.dealer.defer_direct, c.defer);
  }
}

TEST(RhythmCleanup, RouteMustEmptyTheBoardInTheSecondHand) {
  const int single = shape_id({"#"});
  ASSERT_GE(single, 0);
  // Row 0 holds `blocks` cells from the left; singles fill the rest of it, one step each.
  struct Case {
    int blocks;
    bool proper;
  };
  // Steps are 8 minus the blocks. Routes of 4 and 6 steps finish in the second hand, which covers
  // steps 4 to 6. Three steps or one finish in the first hand, and seven run past the second.
  for (const Case& c :
       {Case{4, true}, Case{2, true}, Case{5, false}, Case{1, false}, Case{7, false}}) {
    board::BoardMask mask = 0;
    dealers::CleanupRoute route;
    for (int x = 0; x < 8; ++x) {
      if (x < c.blocks) {
        mask |= board::cell_bit(board::cell_index(x, 0));
      } else {
        route.ids.push_back(single);
        // The singles run from left to right, so the row fills, and the board empties, only with
        // the last step.
        route.solution.push_back({x, 0});
      }
    }
    Fixture f(mask, 40);
    SCOPED_TRACE(route.steps());
    EXPECT_EQ(f.dealer.verify_route(mask, route), c.proper);
  }
}

// A promised staged or assist tail is dealt whatever the presentation rules say, here the
// same special piece three times, none of them clearing.
TEST(RhythmChoice, PromisedContinuationIsAlwaysDealt) {
  const int single = shape_id({"#"});
  ASSERT_GE(single, 0);
  const board::BoardMask mask = filled(20);
  for (const char* kind : {"staged_cleanup", "assist_cleanup"}) {
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
      // Together with the phase picked by the seed's parity, these placements put the same promise
      // before the dealer in the opening and well after it.
      for (int moves : {8, 45, 140}) {
        dealing::NaturalState memory = rhythm_memory(seed % 2 ? "test" : "relief", 1);
        dealing::RoutePromise promise;
        // Ties the promise to the board about to be dealt, so that its steps are taken as a
        // continuation of this position.
        promise.expected = mask;
        promise.ids = {single, single, single};
        // Three free cells in rows 6 and 7. The board's blocks lie in rows 0 to 2, so each step
        // fits and none completes a line.
        promise.solution = {{7, 7}, {6, 7}, {7, 6}};
        promise.kind = kind;
        memory.route = promise;
        // Built without the fixture because generate runs the whole deal itself, with no priming
        // or pacing by the test.
        TunedSource source(seed);
        source.moves = moves;
        RhythmDealer dealer;
        dealer.configure(source, memory);
        const dealers::DealResult result = dealer.generate(mask, moves, 0);
        SCOPED_TRACE(std::string(kind) + " seed " + std::to_string(seed) + " moves " +
                     std::to_string(moves));
        // Stops before the plan is read, since the checks below would otherwise look into an empty
        // optional.
        ASSERT_TRUE(result.plan.has_value());
        EXPECT_TRUE(result.plan->continuation);
        EXPECT_EQ(result.plan->ids, (std::array<int, 3>{single, single, single}));
        EXPECT_TRUE(result.report.continuation);
      }
    }
  }
}

}  // namespace
