// Time per deal of the earlier rhythm tuning and the table-driven pilot on the dealing facade,
// as a worker job would run them, over seeded random boards and memories, with the count
// budgets used and how often the pilot fell back to the inherited loop. Report only: the game
// deals with neither.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <type_traits>
#include <vector>

#include "bench_corpus.hpp"
#include "deal_timing.hpp"
#include "dealers/offline_pilot_dealer.hpp"

namespace {

const std::vector<dealing::DealPayload>& pilot_payloads() {
  static const std::vector<dealing::DealPayload> corpus = dealers_bench::random_payloads(
      111116, 400, 150, 8, [](dealing::DealPayload& p, int i, engine::Rng& rng) {
        p.state.rhythm_schema = 1;
        p.state.rhythm_phase = i % 3 == 0 ? "test" : i % 3 == 1 ? "build" : "relief";
        p.state.rhythm_left = static_cast<int>(rng.randi_range(0, 2));
        p.state.variation = 1.0;
        p.state.previous_square_windows = static_cast<int>(rng.randi_range(-1, 3));
      });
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
    dealers_bench::WorkerDeal<D> deal(pilot_payloads()[next++ % pilot_payloads().size()]);
    deal_us.push_back(deal.us);
    digest.add(deal.result, deal.input.generator_rng().get_state());
    const dealers::BudgetCounts& counts = deal.dealer.budget_counts();
    solver_nodes += deal.dealer.examined;
    probes += deal.dealer.sequence_evaluations;
    scans += deal.dealer.cleanup_scans;
    worst_solver = std::max(worst_solver, counts.max_solver_moves);
    worst_probes = std::max(worst_probes, counts.max_profile_probes);
    if constexpr (std::is_same_v<D, dealers::OfflinePilotDealer>) {
      if (deal.result.report.extra.value("offline_pilot_fallback", false)) fallbacks += 1;
    }
  }
  state.SetLabel(digest.label());
  const double n = static_cast<double>(deal_us.size());
  dealers_bench::report_deal_times(state, std::move(deal_us));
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
