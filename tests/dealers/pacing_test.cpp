// Pacing figures, phase windows, family weights and the weighted draw.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "dealer_test_source.hpp"

namespace {

using dealers::NaturalDealer;
using dealers_test::created_memory;
using dealers_test::prime;
using dealers_test::TestSource;

// A quiet board: a few blocks, low pressure, not the lone square.
const board::BoardMask kQuiet =
    dealers_test::board_from_rows({"", "", "", "", "", "", "", "##.##"});

// `stored_phase` and `left` are what the memory holds before the deal; `phase`, `help` and
// `target` are what pacing must answer. Each stored phase here still has deals to go, so both
// phases agree in each row.
struct PacingCase {
  const char* name;
  int moves;
  const char* stored_phase;
  int left;
  board::BoardMask board;
  const char* phase;
  double help;
  double target;
};

// GoogleTest finds this overload through the argument's namespace and prints the case name instead
// of the raw bytes of the struct.
void PrintTo(const PacingCase& c, std::ostream* os) {
  *os << c.name;
}

class PacingFigures : public ::testing::TestWithParam<PacingCase> {};

TEST_P(PacingFigures, HelpAndTargetAtTheExampleMoves) {
  const PacingCase& c = GetParam();
  TestSource source;
  source.moves = c.moves;
  NaturalDealer dealer;
  dealing::NaturalState memory = created_memory(c.stored_phase, c.left);
  memory.goal_started = c.moves - 5;  // no goal window can open
  dealer.configure(source, memory);
  prime(dealer, c.board);
  // The second argument is the combo. The tolerance of 5e-4 below leaves room for expected figures
  // that are written rounded, such as 0.1923.
  const dealers::DealIntent intent = dealer.pacing(c.moves, 0);
  EXPECT_EQ(intent.phase, c.phase);
  EXPECT_NEAR(intent.help, c.help, 5e-4);
  EXPECT_NEAR(intent.target, c.target, 5e-4);
  EXPECT_FALSE(intent.goal);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, PacingFigures,
    ::testing::Values(
        // The early floor lerp(0.52, 0.25, 0.7) beats the opening value 0.284.
        PacingCase{"move21", 21, "opening", 3, kQuiet, "opening", 0.331, 0.1923},
        PacingCase{"build81", 81, "build", 2, kQuiet, "build", 0.06, 0.4644},
        PacingCase{"challenge81", 81, "challenge", 2, kQuiet, "challenge", 0.0, 0.5892},
        PacingCase{"early_floor", 3, "opening", 3, kQuiet, "opening", 0.88, 0.10},
        PacingCase{"breather_two_left", 60, "breather", 2, kQuiet, "breather", 0.55,
                   0.18 + 0.62 * std::pow(54.0 / 150.0, 1.10) - 0.10 - 0.08 * 0.55},
        PacingCase{"breather_last", 60, "breather", 1, kQuiet, "breather", 0.30,
                   0.18 + 0.62 * std::pow(54.0 / 150.0, 1.10) - 0.10 - 0.08 * 0.30}),
    [](const ::testing::TestParamInfo<PacingCase>& info) { return std::string(info.param.name); });

// Progress is the curve inside the breather targets, without its 0.18 and 0.62: (81 - 6) / 150 =
// 0.5, and 0.5^1.10 is about 0.4665.
TEST(Pacing, ProgressAtMove81) {
  TestSource source;
  NaturalDealer dealer;
  dealer.configure(source, created_memory("build", 2));
  prime(dealer, kQuiet);
  EXPECT_NEAR(dealer.pacing(81, 0).progress, 0.4665, 1e-4);
}

TEST(Pacing, FirstDealDrawsTheVariationFirst) {
  TestSource source(12345);
  // Taken by value before the dealer draws, so it replays the same sequence. Equal states at the
  // end then prove that pacing made exactly one draw, the variation; one more draw before or after
  // it would break one of the checks.
  engine::Rng copy = source.generator_rng();
  NaturalDealer dealer;
  dealer.configure(source, {});
  prime(dealer, kQuiet);
  dealer.pacing(0, 2);
  ASSERT_TRUE(dealer.state.created);
  EXPECT_DOUBLE_EQ(*dealer.state.variation, copy.randf_range(0.88, 1.12));
  EXPECT_EQ(dealer.state.last_combo, 2);
  // Below move 24 nothing else draws.
  EXPECT_EQ(source.generator_rng().get_state(), copy.get_state());
}

// The count keeps falling below zero while the opening holds, so an exhausted count alone does not
// end this phase; reaching move 24 does. The build that follows gets a fresh count and starts
// cycle 1.
TEST(Pacing, OpeningCountsDownThenTurnsToBuildAtMove24) {
  TestSource source;
  dealing::NaturalState memory = created_memory("opening", 3);
  const int deal_moves[] = {0, 3, 6, 9, 12, 24};
  const int expected_left[] = {2, 1, 0, -1, -2};
  for (int i = 0; i < 6; ++i) {
    // A new dealer for each deal, so whatever carries over must pass through `memory`, which is
    // read back from the dealer's state after pacing.
    NaturalDealer dealer;
    memory.goal_started = deal_moves[i];  // keep goal windows shut
    dealer.configure(source, memory);
    prime(dealer, kQuiet);
    const dealers::DealIntent intent = dealer.pacing(deal_moves[i], 0);
    memory = dealer.state;
    // `expected_left` has five entries for six deals; the last deal must not index it.
    if (i < 5) {
      EXPECT_EQ(intent.phase, "opening");
      EXPECT_EQ(*memory.left, expected_left[i]);
    } else {
      EXPECT_EQ(intent.phase, "build");
      EXPECT_GE(*memory.left, 1);
      EXPECT_LE(*memory.left, 3);
      EXPECT_EQ(memory.cycle, 1);
    }
  }
}

TEST(Pacing, ChallengeIsFollowedByOneOrTwoBreathers) {
  for (std::uint64_t seed = 1; seed < 40; ++seed) {
    TestSource source(seed);
    NaturalDealer dealer;
    dealing::NaturalState memory = created_memory("challenge", 0);
    memory.goal_started = 60;
    dealer.configure(source, memory);
    prime(dealer, kQuiet);
    const dealers::DealIntent intent = dealer.pacing(60, 0);
    EXPECT_EQ(intent.phase, "breather");
    // Pacing has already taken the current deal off the count, so adding one gives back the length
    // that was drawn: a breather of two is stored as 1 and one of a single deal as 0. The help is
    // then that of the first deal of the breather.
    const int left = *dealer.state.left + 1;
    ASSERT_TRUE(left == 1 || left == 2);
    EXPECT_DOUBLE_EQ(intent.help, left == 2 ? 0.55 : 0.30);
  }
}

TEST(Pacing, ReliefWaits21MovesSinceTheLastAid) {
  // Both sides of the limit: with the last aid at move 80 the deal at move 100 stays in build and
  // the relief stays pending; with it at move 79 the phase becomes recovery and the pending mark
  // is used up.
  for (int since : {20, 21}) {
    TestSource source;
    NaturalDealer dealer;
    dealing::NaturalState memory = created_memory("build", 3);
    memory.relief_pending = true;
    memory.last_aid = 100 - since;
    memory.goal_started = 100;
    dealer.configure(source, memory);
    prime(dealer, kQuiet);
    const dealers::DealIntent intent = dealer.pacing(100, 0);
    EXPECT_EQ(intent.phase, since == 21 ? "recovery" : "build") << since;
    EXPECT_EQ(dealer.state.relief_pending, since != 21);
  }
}

TEST(Pacing, GoalWindowLengthAndHelpDependOnItsStart) {
  struct WindowCase {
    int start;
    std::vector<double> helps;
  };
  for (const WindowCase& c :
       {WindowCase{40, {0.82, 0.82, 0.70, 0.50}}, WindowCase{45, {0.82, 0.70, 0.50}}}) {
    TestSource source;
    // Twenty deals of build outlast the six deals below, so the stored phase cannot run out and
    // change the figures.
    dealing::NaturalState memory = created_memory("build", 20);
    memory.success_credit = 5.0;
    std::vector<double> helps;
    for (int deal = 0; deal < 6; ++deal) {
      NaturalDealer dealer;
      dealer.configure(source, memory);
      prime(dealer, kQuiet);
      const dealers::DealIntent intent = dealer.pacing(c.start + 3 * deal, 0);
      memory = dealer.state;
      // Only deals inside the window are collected, so the size of `helps` is the window's length.
      // A start at move 40 gives four deals and one at 45 gives three; the shorter window drops
      // one of the 0.82 deals and keeps the fade through 0.70 to 0.50.
      if (intent.goal) {
        EXPECT_EQ(intent.phase, "recovery");
        helps.push_back(intent.help);
      }
    }
    ASSERT_EQ(helps.size(), c.helps.size()) << c.start;
    for (std::size_t i = 0; i < helps.size(); ++i) EXPECT_NEAR(helps[i], c.helps[i], 1e-12);
    EXPECT_NEAR(memory.success_credit, 1.6, 1e-12);
  }
}

TEST(Pacing, GoalWindowNeverOpensOnEmptyOrLoneSquareBoards) {
  const board::BoardMask lone_square =
      dealers_test::board_from_rows({"", "", "...###", "...###", "...###"});
  for (board::BoardMask mask : {board::BoardMask{0}, lone_square}) {
    TestSource source;
    NaturalDealer dealer;
    dealing::NaturalState memory = created_memory("build", 3);
    // More credit than the 5.0 that opens a window in the test above, so a shortage of credit
    // cannot be what keeps it shut.
    memory.success_credit = 9.0;
    dealer.configure(source, memory);
    prime(dealer, mask);
    EXPECT_FALSE(dealer.pacing(15, 0).goal);
    EXPECT_EQ(dealer.state.goal_left, 0);
  }
}

// The second argument is the number of free cells, and the pairs sit on both sides of a limit: the
// domino is shut out at 42 and allowed at 41, the single cell at 13 and 12. The diagonal is never
// shut out here, but its weight drops from 0.50 to 0.35.
TEST(FamilyWeight, SmallShapesByFreeCells) {
  TestSource source;
  NaturalDealer dealer;
  dealer.configure(source, created_memory("build", 2));
  prime(dealer, kQuiet);
  dealer.intent = dealer.pacing(40, 0);
  EXPECT_EQ(dealer.family_weight(16, 42), 0.0);  // domino
  EXPECT_GT(dealer.family_weight(16, 41), 0.0);
  EXPECT_EQ(dealer.family_weight(0, 13), 0.0);  // single cell
  EXPECT_EQ(dealer.family_weight(0, 12), 0.07);
  EXPECT_EQ(dealer.family_weight(11, 13), 0.50);  // diagonal
  EXPECT_EQ(dealer.family_weight(11, 12), 0.35);
}

TEST(DrawIndex, NothingFitsDrawsNothing) {
  TestSource source(99);
  NaturalDealer dealer;
  dealer.configure(source, created_memory("build", 2));
  prime(dealer, board::FULL_BOARD);
  // Every family gets a positive weight, so -1 can only come from the lack of room.
  for (const auto& group : dealer.groups) dealer.weights[group.family] = 1.0;
  const std::uint64_t before = source.generator_rng().get_state();
  EXPECT_EQ(dealer.draw_index(board::FULL_BOARD, {}, true), -1);
  EXPECT_EQ(source.generator_rng().get_state(), before);
}

TEST(DrawIndex, NeverTheSameIdAThirdTime) {
  TestSource source(5);
  NaturalDealer dealer;
  dealer.configure(source, created_memory("build", 2));
  prime(dealer, 0);
  // Family 8 alone has weight. One earlier 8 still allows a second; after two the draw has no
  // other family to turn to and returns -1.
  for (const auto& group : dealer.groups)
    dealer.weights[group.family] = group.family == 8 ? 1.0 : 0.0;
  EXPECT_EQ(dealer.draw_index(0, {8}), 8);
  EXPECT_EQ(dealer.draw_index(0, {8, 8}), -1);
}

}  // namespace
