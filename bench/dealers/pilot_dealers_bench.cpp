// Time per deal of the earlier rhythm tuning and the table-driven pilot on the dealing facade,
// as a worker job would run them, over seeded random boards and memories, with the count
// budgets used and how often the pilot fell back to the inherited loop. Report only: the game
// deals with neither.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <type_traits>
#include <vector>

#include "bench_corpus.hpp"
#include "deal_model/puzzle_input.hpp"
#include "dealers/offline_pilot_dealer.hpp"
#include "engine/time/clock.hpp"

namespace {

std::vector<dealing::DealPayload> pilot_corpus(int count) {
  engine::Rng rng;
  rng.seed(111116);
  std::vector<dealing::DealPayload> out;
  for (int i = 0; i < count; ++i) {
    dealing::DealPayload p = dealers_bench::base_payload();
    p.board = dealers_bench::random_board(rng);
    p.moves = static_cast<int>(rng.randi_range(0, 150));
    p.combo = static_cast<int>(rng.randi_range(0, 8));
    p.gap = static_cast<int>(rng.randi_range(0, 3));
    if (i % 4 != 0) {
      p.state.created = true;
      p.state.rhythm_schema = 1;
      p.state.rhythm_phase = i % 3 == 0 ? "test" : i % 3 == 1 ? "build" : "relief";
      p.state.rhythm_left = static_cast<int>(rng.randi_range(0, 2));
      p.state.variation = 1.0;
      p.state.previous_square_windows = static_cast<int>(rng.randi_range(-1, 3));
    }
    p.rng_state = rng.randi() | (std::uint64_t{rng.randi()} << 32);
    out.push_back(std::move(p));
  }
  return out;
}

const std::vector<dealing::DealPayload>& pilot_payloads() {
  static const std::vector<dealing::DealPayload> corpus = pilot_corpus(400);
  return corpus;
}

template <class D>
void run_pilot_deals(benchmark::State& state) {
  std::vector<double> deal_us;
  dealers_bench::DealDigest digest;
  double solver_nodes = 0, probes = 0, scans = 0, fallbacks = 0;
  int worst_solver = 0, worst_probes = 0;
  std::size_t next = 0;
  for (auto _ : state) {
    const dealing::DealPayload& p = pilot_payloads()[next++ % pilot_payloads().size()];
    dealing::PuzzleInput input;
    input.configure(p);
    D dealer;
    const std::uint64_t start = engine::ticks_usec();
    dealer.configure(input, p.state);
    const dealers::DealResult result = dealer.generate(p.board, p.moves, p.combo);
    deal_us.push_back(static_cast<double>(engine::ticks_usec() - start));
    benchmark::DoNotOptimize(result.plan.has_value());
    digest.add(result, input.generator_rng().get_state());
    const dealers::BudgetCounts& counts = dealer.budget_counts();
    solver_nodes += dealer.examined;
    probes += dealer.sequence_evaluations;
    scans += dealer.cleanup_scans;
    worst_solver = std::max(worst_solver, counts.max_solver_moves);
    worst_probes = std::max(worst_probes, counts.max_profile_probes);
    if constexpr (std::is_same_v<D, dealers::OfflinePilotDealer>) {
      if (result.report.extra.value("offline_pilot_fallback", false)) fallbacks += 1;
    }
  }
  std::sort(deal_us.begin(), deal_us.end());
  state.SetLabel(digest.label());
  const double n = static_cast<double>(deal_us.size());
  state.counters["median_us"] = deal_us[deal_us.size() / 2];
  state.counters["p99_us"] = deal_us[std::min(deal_us.size() - 1, deal_us.size() * 99 / 100)];
  state.counters["max_us"] = deal_us.back();
  state.counters["solver_nodes_avg"] = solver_nodes / n;
  state.counters["profile_probes_avg"] = probes / n;
  state.counters["cleanup_scans_avg"] = scans / n;
  state.counters["worst_solver_run"] = worst_solver;
  state.counters["worst_profile_probes"] = worst_probes;
  state.counters["fallback_share"] = fallbacks / n;
}

void BM_PreviousRhythmDealerWorker(benchmark::State& state) {
  run_pilot_deals<dealers::PreviousRhythmDealer>(state);
}
BENCHMARK(BM_PreviousRhythmDealerWorker)->Iterations(400)->Unit(benchmark::kMicrosecond);

void BM_OfflinePilotDealerWorker(benchmark::State& state) {
  run_pilot_deals<dealers::OfflinePilotDealer>(state);
}
BENCHMARK(BM_OfflinePilotDealerWorker)->Iterations(400)->Unit(benchmark::kMicrosecond);

}  // namespace
