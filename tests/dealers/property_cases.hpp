// The random-deal scaffolding the dealer property tests share: the case count, the drawn board
// and inputs, one deal's outcome and its timing-free comparison. Each test keeps its own memory
// draw and checks, so the draws stay in the order its seed was chosen for.

#pragma once

#include <cstdint>
#include <cstdlib>

#include <gtest/gtest.h>

#include "dealer_test_source.hpp"
#include "dealers/deal_records_json.hpp"
#include "dealers/stack_records.hpp"

namespace dealers_test {

// PLINVOR_DEALER_PROPERTY_CASES overrides the default count; the slow ctest sets the full one.
inline int case_count(int fallback) {
  const char* text = std::getenv("PLINVOR_DEALER_PROPERTY_CASES");
  const int n = text != nullptr ? std::atoi(text) : 0;
  return n > 0 ? n : fallback;
}

struct DealCase {
  board::BoardMask mask = 0;
  int moves = 0;
  int combo = 0;
  int gap = 0;
  bool worker = true;
  std::uint64_t rng_state = 0;
  dealing::NaturalState memory;
};

// A board without full lines and its round inputs; the caller draws the memory after it.
// `draw_worker` draws the worker flag between the gap and the generator state.
inline DealCase random_board(engine::Rng& rng, int max_moves, int max_combo, bool draw_worker) {
  DealCase c;
  const double density = rng.randf() * 0.85;
  for (int i = 0; i < 64; ++i) {
    if (rng.randf() < density) c.mask |= board::cell_bit(i);
  }
  c.mask &= ~board::full_lines(c.mask).clear_mask();
  c.moves = static_cast<int>(rng.randi_range(0, max_moves));
  c.combo = static_cast<int>(rng.randi_range(0, max_combo));
  c.gap = static_cast<int>(rng.randi_range(0, 6));
  if (draw_worker) c.worker = rng.randf() < 0.5;
  c.rng_state = rng.randi() | (std::uint64_t{rng.randi()} << 32);
  return c;
}

// An owed combo finisher, often for this very board; its placement may not fit, or be garbage.
inline dealing::ComboFinisher random_owed_finisher(engine::Rng& rng, board::BoardMask mask) {
  dealers::StackAction owed;
  owed.index = static_cast<int>(rng.randi_range(-1, 45));
  owed.origin = {static_cast<int>(rng.randi_range(-1, 8)),
                 static_cast<int>(rng.randi_range(-1, 8))};
  return dealing::ComboFinisher{rng.randf() < 0.7 ? mask : mask ^ 1, dealers::to_json(owed)};
}

struct Outcome {
  dealers::DealResult result;
  std::uint64_t rng_after = 0;
  dealers::BudgetCounts counts;
  int scan_limit = 0;
};

// Deals the case once with `dealer`; the caller reads any dealer-specific fields afterwards.
template <class D>
Outcome deal(const DealCase& c, D& dealer) {
  TestSource source(c.rng_state, c.worker);
  source.moves = c.moves;
  source.combo = c.combo;
  source.gap = c.gap;
  dealer.configure(source, c.memory);
  Outcome out;
  out.result = dealer.generate(c.mask, c.moves, c.combo);
  out.rng_after = source.generator_rng().get_state();
  out.counts = dealer.budget_counts();
  out.scan_limit = dealer.scan_limit();
  return out;
}

// The result without its wall-clock figures, so two deals of one case compare equal.
inline engine::Json comparable(const dealers::DealResult& result, bool drop_extra_timings) {
  dealers::DealReport report = result.report;
  report.generation_ms = 0.0;
  if (drop_extra_timings) {
    for (const char* timing :
         {"simulation_ms", "candidate_generation_ms", "candidate_scoring_ms"}) {
      report.extra.erase(timing);
    }
  }
  engine::Json out = engine::Json::object();
  out["report"] = dealers::to_json(report);
  out["plan"] = result.plan ? dealers::to_json(*result.plan) : engine::Json();
  out["state"] = dealing::to_json(result.state);
  return out;
}

// What every dealer's random deals must hold: one case deals alike twice (its generator
// included), a trio comes unless the board is full, and the trio's witness replays.
inline void check_repeatable_and_verified(const DealCase& c, const Outcome& first,
                                          const Outcome& second, bool drop_extra_timings,
                                          TestSource& checker) {
  ASSERT_EQ(first.rng_after, second.rng_after);
  ASSERT_EQ(comparable(first.result, drop_extra_timings),
            comparable(second.result, drop_extra_timings));
  const bool playable = c.mask != board::FULL_BOARD;  // a single cell fits any empty cell
  ASSERT_EQ(first.result.plan.has_value(), playable);
  if (!first.result.plan) return;
  const dealers::TrioPlan& plan = *first.result.plan;
  ASSERT_TRUE(checker._verify_trio_solution(c.mask, plan.shapes, plan.solution));
  EXPECT_TRUE(first.result.report.proof_valid);
}

}  // namespace dealers_test
