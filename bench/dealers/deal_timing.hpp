// How the dealer benchmarks time a deal and report the times, so every dealer is measured the
// same way.

#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "deal_model/deal_payload.hpp"
#include "deal_model/puzzle_input.hpp"
#include "dealers/deal_contract.hpp"
#include "engine/time/clock.hpp"

namespace dealers_bench {

// One deal as a worker job runs it on the dealing facade: the input read from the payload, then
// the dealer configured and asked, timed from configure to its result.
template <class D>
struct WorkerDeal {
  explicit WorkerDeal(const dealing::DealPayload& p) {
    input.configure(p);
    const std::uint64_t start = engine::ticks_usec();
    dealer.configure(input, p.state);
    result = dealer.generate(p.board, p.moves, p.combo);
    us = static_cast<double>(engine::ticks_usec() - start);
    benchmark::DoNotOptimize(result.plan.has_value());
  }

  dealing::PuzzleInput input;
  D dealer;
  dealers::DealResult result;
  double us = 0;
};

// A run's time per deal: median, p99 and max.
inline void report_deal_times(benchmark::State& state, std::vector<double> deal_us) {
  if (deal_us.empty()) return;
  std::sort(deal_us.begin(), deal_us.end());
  const std::size_t p99 = std::min(deal_us.size() - 1, deal_us.size() * 99 / 100);
  state.counters["median_us"] = deal_us[deal_us.size() / 2];
  state.counters["p99_us"] = deal_us[p99];
  state.counters["max_us"] = deal_us.back();
}

}  // namespace dealers_bench
