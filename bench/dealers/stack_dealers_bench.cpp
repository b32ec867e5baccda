// Time per deal of the puzzle and stacking dealers on the dealing facade, as a worker job runs
// them, over seeded random boards and memories, with the count budgets each deal used. Report
// only: the running dealer's issue sets the targets.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <type_traits>
#include <vector>

#include "bench_corpus.hpp"
#include "deal_timing.hpp"
#include "dealers/stack_dealer.hpp"

namespace {

// Deals 400 seeded payloads with PuzzleDealer and StackDealer and reports times, search counts and
// a digest of the results. Both benchmarks go through run_deals(), which takes payloads in order
// from one shared static list and gives each a fresh WorkerDeal. Totals and worst values gather
// over the loop and become counters after it.
const std::vector<dealing::DealPayload>& payloads() {
  static const std::vector<dealing::DealPayload> corpus = dealers_bench::random_payloads(
      515151, 400, 150, 8, [](dealing::DealPayload& p, int i, engine::Rng& rng) {
        // Indexes divisible by 4 never reach this function, so of the first twelve payloads 3, 6
        // and 9 get "challenge" and 0 keeps its default memory.
        p.state.phase = i % 3 == 0 ? "challenge" : "build";
        p.state.left = 2;
        p.state.variation = 1.0;
        p.state.previous_square_windows = static_cast<int>(rng.randi_range(-1, 3));
      });
  return corpus;
}

template <class D>
void run_deals(benchmark::State& state) {
  std::vector<double> deal_us;
  dealers_bench::DealDigest digest;
  double solver_nodes = 0, probes = 0, combo_nodes = 0;
  int worst_probes = 0, worst_solver = 0, worst_combo = 0;
  std::size_t next = 0;
  for (auto _ : state) {
    dealers_bench::WorkerDeal<D> deal(payloads()[next++ % payloads().size()]);
    deal_us.push_back(deal.us);
    // The generator state is read after the deal, so a change in the number of draws shows in the
    // label even when the trios match.
    digest.add(deal.result, deal.input.generator_rng().get_state());
    const dealers::BudgetCounts& counts = deal.dealer.budget_counts();
    solver_nodes += deal.dealer.examined;
    probes += deal.dealer.sequence_evaluations;
    worst_probes = std::max(worst_probes, counts.max_profile_probes);
    worst_solver = std::max(worst_solver, counts.max_solver_moves);
    // Matches StackDealer itself, not types derived from it. PuzzleDealer runs report 0 for both
    // combo counters.
    if constexpr (std::is_same_v<D, dealers::StackDealer>) {
      combo_nodes += deal.dealer.combo_search_nodes;
      worst_combo = std::max(worst_combo, deal.dealer.combo_search_nodes);
    }
  }
  state.SetLabel(digest.label());
  // Taken before the vector is moved into report_deal_times.
  const double n = static_cast<double>(deal_us.size());
  dealers_bench::report_deal_times(state, std::move(deal_us));
  state.counters["solver_nodes_avg"] = solver_nodes / n;
  state.counters["profile_probes_avg"] = probes / n;
  state.counters["worst_profile_probes"] = worst_probes;
  state.counters["worst_solver_run"] = worst_solver;
  state.counters["combo_nodes_avg"] = combo_nodes / n;
  state.counters["worst_combo_nodes"] = worst_combo;
}

void BM_PuzzleDealerWorker(benchmark::State& state) {
  run_deals<dealers::PuzzleDealer>(state);
}
// 400 matches the corpus size, so each payload is dealt once; changing either number alters the
// digest.
BENCHMARK(BM_PuzzleDealerWorker)->Iterations(400)->Unit(benchmark::kMicrosecond);

void BM_StackDealerWorker(benchmark::State& state) {
  run_deals<dealers::StackDealer>(state);
}
BENCHMARK(BM_StackDealerWorker)->Iterations(400)->Unit(benchmark::kMicrosecond);

}  // namespace
