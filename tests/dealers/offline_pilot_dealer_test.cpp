// The pilot dealer: its board features, the table tray it deals when one is placeable, the
// inherited loop after eight failed draws, cancellation, and equal deals from equal inputs.

#include "dealers/offline_pilot_dealer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "dealer_test_source.hpp"
#include "dealers/offline_set_profile.hpp"

namespace {

using dealers::OfflinePilotDealer;
using dealers::OfflineSetProfile;
using dealers_test::board_from_rows;
using dealers_test::TestSource;

// Spreads small seeds over the generator's states: neighbouring small states give nearly
// equal first draws.
std::uint64_t spread(std::uint64_t seed) {
  return seed * 0x9e3779b97f4a7c15ULL;
}

struct Pilot {
  TestSource source;
  OfflinePilotDealer dealer;
  explicit Pilot(std::uint64_t seed, const dealing::NaturalState& memory = {})
      : source(spread(seed), true) {
    dealer.configure(source, memory);
  }
};

// Occupied where row + column is odd: only single cells and diagonals fit.
board::BoardMask checkerboard() {
  board::BoardMask mask = 0;
  for (int i = 0; i < 64; ++i) {
    if ((i / 8 + i % 8) % 2 == 1) mask |= board::cell_bit(i);
  }
  return mask;
}

bool plan_verifies(TestSource& source, board::BoardMask mask, const dealers::TrioPlan& plan) {
  return source._verify_trio_solution(mask, plan.shapes, plan.solution);
}

TEST(OfflinePilotBoard, SquareSpaceAndOneHoleLine) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    int square_space;
    bool one_hole;
  };
  const std::vector<Case> cases = {
      {"empty", {}, 2, false},
      // Free only rows 5 to 7, columns 2 to 5: two overlapping 3x3 placements.
      {"overlapping",
       {"########", "########", "########", "########", "########", "##....##", "##....##",
        "##....##"},
       1,
       false},
      {"no room", {"", "", "########", "", "", "########", "", ""}, 0, false},
      {"one hole", {"", "", "", "", "", "", "", "###.####"}, 2, true},
  };
  Pilot pilot(1);
  for (const Case& c : cases) {
    const board::BoardMask mask = board_from_rows(c.rows);
    EXPECT_EQ(pilot.dealer.square_space(mask), c.square_space) << c.name;
    EXPECT_EQ(pilot.dealer.one_hole_line(mask), c.one_hole) << c.name;
  }
}

TEST(OfflinePilotDeal, DealsAPlaceableDrawnTrayAsDrawn) {
  std::set<std::array<int, 3>> table;
  for (const auto& row : OfflineSetProfile::OBSERVATIONS) table.insert(row.ids);
  const std::vector<board::BoardMask> boards = {
      0, board_from_rows({"", "", "", "", "##..####", "#...####", "##.#####", "###.####"})};
  int from_table = 0;
  for (board::BoardMask mask : boards) {
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
      dealing::NaturalState memory = dealers_test::created_memory("build", 2);
      memory.route = dealing::RoutePromise{1, {7}, {{0, 0}}, std::nullopt};
      memory.combo_finisher = dealing::ComboFinisher{};
      memory.history = {7, 7};
      Pilot pilot(seed, memory);
      engine::Rng replay;
      replay.set_state(pilot.source.generator_rng().get_state());
      const dealers::DealResult result = pilot.dealer.generate(mask, 40, 0);
      ASSERT_TRUE(result.plan.has_value());
      EXPECT_TRUE(plan_verifies(pilot.source, mask, *result.plan));
      const dealers::DealReport& report = result.report;
      ASSERT_EQ(report.phase, "offline-pilot") << seed;
      EXPECT_FALSE(report.extra.contains("offline_pilot_fallback"));
      EXPECT_TRUE(report.proof_valid);
      EXPECT_FALSE(report.fallback);
      EXPECT_GE(report.candidate_attempts, report.candidates);
      EXPECT_LE(report.candidate_attempts, OfflinePilotDealer::CANDIDATE_LIMIT);
      EXPECT_GT(report.solver_nodes, 0);
      EXPECT_EQ(report.cells, result.plan->cells);
      EXPECT_DOUBLE_EQ(report.difficulty_measured, result.plan->difficulty);
      // Only the promise and the owed finisher leave the memory; nothing is booked.
      EXPECT_FALSE(result.state.route.has_value());
      EXPECT_FALSE(result.state.combo_finisher.has_value());
      EXPECT_EQ(result.state.history, memory.history);
      EXPECT_FALSE(result.plan->human_profile.has_value());
      std::array<int, 3> ids = result.plan->ids;
      std::sort(ids.begin(), ids.end());
      EXPECT_NE(ids[0], ids[2]);
      if (mask == 0) {
        // Any three pieces fit an empty board: the first draw is dealt as drawn.
        OfflineSetProfile profile;
        profile.configure(0, 2, 0, pilot.dealer.catalog_size());
        EXPECT_EQ(ids, profile.draw(replay)) << seed;
        EXPECT_EQ(report.candidate_attempts, 1);
      }
      from_table += table.count(ids) > 0 ? 1 : 0;
    }
  }
  EXPECT_GT(from_table, 20);  // most draws are observed trays
}

TEST(OfflinePilotDeal, EightFailedDrawsFallBackToTheInheritedLoop) {
  const board::BoardMask mask = checkerboard();
  for (std::uint64_t seed = 1; seed <= 3; ++seed) {
    Pilot pilot(seed);
    const dealers::DealResult result = pilot.dealer.generate(mask, 50, 0);
    ASSERT_TRUE(result.plan.has_value()) << seed;
    EXPECT_TRUE(plan_verifies(pilot.source, mask, *result.plan));
    EXPECT_NE(result.report.phase, "offline-pilot");
    EXPECT_EQ(result.report.extra.value("offline_pilot_fallback", false), true);
    EXPECT_TRUE(result.state.created);  // the inherited loop books the memory
  }
}

TEST(OfflinePilotDeal, CancelledBeforeAndAfterTheDraws) {
  for (int after : {1, 9}) {
    Pilot pilot(4);
    pilot.source.cancel_after = after;
    const dealers::DealResult result = pilot.dealer.generate(checkerboard(), 50, 0);
    EXPECT_FALSE(result.plan.has_value()) << after;
    EXPECT_TRUE(result.report.cancelled()) << after;
  }
}

// Random boards: every dealt plan replays, and equal inputs with equal generator state give
// equal deals and leave the generator alike.
TEST(OfflinePilotDeal, EveryPlanVerifiesAndDealsRepeat) {
  engine::Rng boards;
  boards.seed(11);
  for (int round = 0; round < 40; ++round) {
    board::BoardMask mask = 0;
    const int fill = static_cast<int>(boards.randi_range(0, 44));
    for (int k = 0; k < fill; ++k)
      mask |= board::cell_bit(static_cast<int>(boards.randi_range(0, 63)));
    const int moves = static_cast<int>(boards.randi_range(0, 120));
    const std::uint64_t seed = boards.randi();
    Pilot first(seed);
    Pilot second(seed);
    const dealers::DealResult a = first.dealer.generate(mask, moves, 0);
    const dealers::DealResult b = second.dealer.generate(mask, moves, 0);
    ASSERT_TRUE(a.plan.has_value()) << round;  // a single cell fits on any of these boards
    EXPECT_TRUE(plan_verifies(first.source, mask, *a.plan)) << round;
    ASSERT_TRUE(b.plan.has_value());
    EXPECT_EQ(a.plan->ids, b.plan->ids) << round;
    EXPECT_EQ(a.plan->solution, b.plan->solution) << round;
    EXPECT_EQ(a.state, b.state) << round;
    EXPECT_EQ(a.report.phase, b.report.phase) << round;
    EXPECT_EQ(first.source.generator_rng().get_state(), second.source.generator_rng().get_state());
  }
}

}  // namespace
