// Random boards and memories: every plan replays on its board, a deal repeats exactly from the
// same inputs and generator state, no count budget is exceeded, and every board with a legal
// move gets a trio. The case count comes from PLINVOR_DEALER_PROPERTY_CASES (the slow ctest
// runs the full count).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "board/shape_catalog.hpp"
#include "deal_model/puzzle_input.hpp"
#include "dealer_test_source.hpp"
#include "property_cases.hpp"

namespace {

using dealers::NaturalDealer;
using dealers_test::DealCase;
using dealers_test::Outcome;
using dealers_test::TestSource;

DealCase random_case(engine::Rng& rng) {
  DealCase c = dealers_test::random_board(rng, 160, 12, true);
  if (rng.randf() < 0.3) return c;  // the empty memory of a new round
  static const char* kPhases[] = {"opening", "build", "challenge", "breather", "recovery"};
  dealing::NaturalState& m = c.memory;
  m.created = true;
  m.phase = kPhases[rng.randi_range(0, 4)];
  m.left = static_cast<int>(rng.randi_range(-1, 4));
  m.variation = rng.randf_range(0.88, 1.12);
  m.goal_left = static_cast<int>(rng.randi_range(0, 3));
  m.goal_started = c.moves - static_cast<int>(rng.randi_range(0, 60));
  m.success_credit = rng.randf() * 9.0;
  m.relief_pending = rng.randf() < 0.3;
  m.last_aid = c.moves - static_cast<int>(rng.randi_range(0, 40));
  m.last_clear = std::max(0, c.moves - static_cast<int>(rng.randi_range(0, 80)));
  const int history = static_cast<int>(rng.randi_range(0, 12));
  static const int kFamilies[] = {0, 3, 5, 7, 8, 9, 10, 11, 12, 16, 18, 22, 28};
  for (int i = 0; i < history; ++i) m.history.push_back(kFamilies[rng.randi_range(0, 12)]);
  if (rng.randf() < 0.15) {
    // A promise, often for this very board; its steps may no longer fit.
    dealing::RoutePromise promise;
    promise.expected = rng.randf() < 0.7 ? c.mask : c.mask ^ 1;
    const int steps = static_cast<int>(rng.randi_range(1, 4));
    for (int i = 0; i < steps; ++i) {
      promise.ids.push_back(rng.randf() < 0.5 ? 0 : 16);
      promise.solution.push_back(
          {static_cast<int>(rng.randi_range(0, 6)), static_cast<int>(rng.randi_range(0, 7))});
    }
    m.route = promise;
  }
  return c;
}

Outcome deal(const DealCase& c) {
  NaturalDealer dealer;
  return dealers_test::deal(c, dealer);
}

engine::Json comparable(const dealers::DealResult& result) {
  return dealers_test::comparable(result, false);
}

TEST(Property, RandomBoardsAndMemories) {
  engine::Rng rng;
  rng.seed(20261231);
  const int cases = dealers_test::case_count(300);
  TestSource checker;
  for (int i = 0; i < cases; ++i) {
    const DealCase c = random_case(rng);
    const Outcome first = deal(c);
    const Outcome second = deal(c);
    SCOPED_TRACE("case " + std::to_string(i) + " mask " + board::mask_to_text(c.mask));

    ASSERT_NO_FATAL_FAILURE(
        dealers_test::check_repeatable_and_verified(c, first, second, false, checker));

    const dealers::BudgetCounts& counts = first.counts;
    EXPECT_LE(counts.attempts, c.worker ? 6 : 24);
    EXPECT_LE(counts.solver_runs, c.worker ? 2 : 16);
    EXPECT_LE(counts.max_solver_moves, NaturalDealer::VERIFY_NODES);
    EXPECT_LE(counts.cleanup_scans_done, first.scan_limit);
    EXPECT_LE(counts.tiling_nodes, NaturalDealer::TILING_NODE_LIMIT);
    EXPECT_LE(counts.max_profile_probes, 600);
    EXPECT_LE(counts.max_hand_expansions, NaturalDealer::HAND_EXPANSION_LIMIT);
  }
}

// The dealer reads nothing but its source: on the worker's facade it deals exactly as on a
// source that answers the same.
TEST(Property, FacadeDealsAsAnySourceWithTheSameAnswers) {
  engine::Rng rng;
  rng.seed(77);
  const board::ShapeCatalog& catalog = board::default_shape_catalog();
  for (int i = 0; i < 40; ++i) {
    DealCase c = random_case(rng);
    c.worker = true;
    const Outcome expected = deal(c);

    dealing::DealPayload payload;
    payload.board = c.mask;
    payload.moves = c.moves;
    payload.combo = c.combo;
    payload.gap = c.gap;
    payload.state = c.memory;
    payload.rng_seed = 7;
    payload.rng_state = c.rng_state;
    payload.catalog = catalog.shape_catalog;
    payload.data = catalog.shape_data_by_id();
    payload.representatives = catalog.catalog_representatives;
    payload.removed.assign(board::REMOVED_SHAPES.begin(), board::REMOVED_SHAPES.end());
    payload.line_masks = board::simulation_line_masks;
    payload.popcounts = board::simulation_popcounts;
    payload.flags = dealing::developer_worker_flags(dealing::FlowFlags{});
    dealing::PuzzleInput input;
    input.configure(payload);
    NaturalDealer dealer;
    dealer.configure(input, payload.state);
    const dealers::DealResult result = dealer.generate(c.mask, c.moves, c.combo);
    EXPECT_EQ(comparable(result), comparable(expected.result)) << i;
    EXPECT_EQ(input.generator_rng().get_state(), expected.rng_after) << i;
  }
}

}  // namespace
