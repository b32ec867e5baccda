// The random-board properties for the puzzle and stacking dealers: every plan replays on its
// board, a deal repeats exactly from the same inputs and generator state, no count budget is
// exceeded, every board with a legal move gets a trio, and every profile keeps its probe
// budget. The case count comes from PLINVOR_DEALER_PROPERTY_CASES (the slow ctest runs the
// full count).

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "dealer_test_source.hpp"
#include "dealers/deal_records_json.hpp"
#include "dealers/safety_profiler.hpp"
#include "dealers/stack_dealer.hpp"

namespace {

using dealers::NaturalDealer;
using dealers_test::TestSource;

int case_count() {
  const char* text = std::getenv("PLINVOR_DEALER_PROPERTY_CASES");
  const int n = text != nullptr ? std::atoi(text) : 0;
  return n > 0 ? n : 500;
}

struct DealCase {
  board::BoardMask mask = 0;
  int moves = 0;
  int combo = 0;
  int gap = 0;
  std::uint64_t rng_state = 0;
  dealing::NaturalState memory;
};

DealCase random_case(engine::Rng& rng) {
  DealCase c;
  const double density = rng.randf() * 0.85;
  for (int i = 0; i < 64; ++i) {
    if (rng.randf() < density) c.mask |= board::cell_bit(i);
  }
  c.mask &= ~board::full_lines(c.mask).clear_mask();
  c.moves = static_cast<int>(rng.randi_range(0, 160));
  c.combo = static_cast<int>(rng.randi_range(0, 12));
  c.gap = static_cast<int>(rng.randi_range(0, 6));
  c.rng_state = rng.randi() | (std::uint64_t{rng.randi()} << 32);
  if (rng.randf() < 0.3) return c;
  static const char* kPhases[] = {"opening", "build", "challenge", "breather", "recovery"};
  dealing::NaturalState& m = c.memory;
  m.created = true;
  m.phase = kPhases[rng.randi_range(0, 4)];
  m.left = static_cast<int>(rng.randi_range(-1, 4));
  m.variation = rng.randf_range(0.88, 1.12);
  m.goal_left = static_cast<int>(rng.randi_range(0, 3));
  m.last_clear = std::max(0, c.moves - static_cast<int>(rng.randi_range(0, 80)));
  m.last_unlock_offer = c.moves - static_cast<int>(rng.randi_range(0, 20));
  m.previous_square_windows = static_cast<int>(rng.randi_range(-1, 3));
  const int history = static_cast<int>(rng.randi_range(0, 12));
  static const int kFamilies[] = {0, 3, 5, 7, 8, 9, 10, 11, 12, 16, 18, 22, 28};
  for (int i = 0; i < history; ++i) m.history.push_back(kFamilies[rng.randi_range(0, 12)]);
  if (rng.randf() < 0.2) {
    // An owed finisher, often for this very board; its placement may not fit, or be garbage.
    dealers::StackAction owed;
    owed.index = static_cast<int>(rng.randi_range(-1, 45));
    owed.origin = {static_cast<int>(rng.randi_range(-1, 8)),
                   static_cast<int>(rng.randi_range(-1, 8))};
    m.combo_finisher =
        dealing::ComboFinisher{rng.randf() < 0.7 ? c.mask : c.mask ^ 1, dealers::to_json(owed)};
  }
  return c;
}

struct Outcome {
  dealers::DealResult result;
  std::uint64_t rng_after = 0;
  dealers::BudgetCounts counts;
  int scan_limit = 0;
  int combo_nodes = 0;
};

template <class D>
Outcome deal(const DealCase& c) {
  TestSource source(c.rng_state, true);
  source.moves = c.moves;
  source.combo = c.combo;
  source.gap = c.gap;
  D dealer;
  dealer.configure(source, c.memory);
  Outcome out;
  out.result = dealer.generate(c.mask, c.moves, c.combo);
  out.rng_after = source.generator_rng().get_state();
  out.counts = dealer.budget_counts();
  out.scan_limit = dealer.scan_limit();
  if constexpr (std::is_same_v<D, dealers::StackDealer>)
    out.combo_nodes = dealer.combo_search_nodes;
  return out;
}

engine::Json comparable(const dealers::DealResult& result) {
  dealers::DealReport report = result.report;
  report.generation_ms = 0.0;
  for (const char* timing : {"simulation_ms", "candidate_generation_ms", "candidate_scoring_ms"}) {
    report.extra.erase(timing);
  }
  engine::Json out = engine::Json::object();
  out["report"] = dealers::to_json(report);
  out["plan"] = result.plan ? dealers::to_json(*result.plan) : engine::Json();
  out["state"] = dealing::to_json(result.state);
  return out;
}

template <class D>
void check_random_deals(std::uint64_t seed) {
  engine::Rng rng;
  rng.seed(seed);
  const int cases = case_count();
  TestSource checker;
  for (int i = 0; i < cases; ++i) {
    const DealCase c = random_case(rng);
    const Outcome first = deal<D>(c);
    const Outcome second = deal<D>(c);
    SCOPED_TRACE("case " + std::to_string(i) + " mask " + board::mask_to_text(c.mask));

    ASSERT_EQ(first.rng_after, second.rng_after);
    ASSERT_EQ(comparable(first.result), comparable(second.result));

    const bool playable = c.mask != board::FULL_BOARD;  // a single cell fits any empty cell
    ASSERT_EQ(first.result.plan.has_value(), playable);
    if (first.result.plan) {
      const dealers::TrioPlan& plan = *first.result.plan;
      ASSERT_TRUE(checker._verify_trio_solution(c.mask, plan.shapes, plan.solution));
      EXPECT_TRUE(first.result.report.proof_valid);
      EXPECT_TRUE(first.result.report.extra.contains("evaluated_sequences"));
      ASSERT_TRUE(plan.human_profile.has_value());
      const dealers::HumanProfile& p = *plan.human_profile;
      EXPECT_LE(p.trap_rate_lower, p.estimated_trap_rate + 1e-12);
      EXPECT_LE(p.estimated_trap_rate, p.trap_rate_upper + 1e-12);
    }
    const dealers::BudgetCounts& counts = first.counts;
    EXPECT_LE(counts.attempts, NaturalDealer::PUZZLE_ATTEMPTS);
    EXPECT_LE(counts.max_solver_moves, NaturalDealer::VERIFY_NODES);
    EXPECT_LE(counts.cleanup_scans_done, first.scan_limit);
    EXPECT_LE(counts.tiling_nodes, NaturalDealer::TILING_NODE_LIMIT);
    EXPECT_LE(counts.max_profile_probes, dealers::PuzzleSafetyProfiler::PROBE_LIMIT);
    EXPECT_LE(first.combo_nodes, 3 * 6 * 4);
  }
}

TEST(Property, PuzzleDealerRandomBoardsAndMemories) {
  check_random_deals<dealers::PuzzleDealer>(20261230);
}

TEST(Property, StackDealerRandomBoardsAndMemories) {
  check_random_deals<dealers::StackDealer>(20261229);
}

}  // namespace
