// Time per deal of the puzzle and stacking dealers on the dealing facade, as a worker job runs
// them, over seeded random boards and memories, with the count budgets each deal used. Report
// only: the running dealer's issue sets the targets.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench_corpus.hpp"
#include "deal_model/puzzle_input.hpp"
#include "dealers/stack_dealer.hpp"
#include "engine/time/clock.hpp"

namespace {

std::vector<dealing::DealPayload> stack_corpus(int count) {
  engine::Rng rng;
  rng.seed(515151);
  std::vector<dealing::DealPayload> out;
  for (int i = 0; i < count; ++i) {
    dealing::DealPayload p = dealers_bench::base_payload();
    p.board = dealers_bench::random_board(rng);
    p.moves = static_cast<int>(rng.randi_range(0, 150));
    p.combo = static_cast<int>(rng.randi_range(0, 8));
    p.gap = static_cast<int>(rng.randi_range(0, 3));
    if (i % 4 != 0) {
      p.state.created = true;
      p.state.phase = i % 3 == 0 ? "challenge" : "build";
      p.state.left = 2;
      p.state.variation = 1.0;
      p.state.previous_square_windows = static_cast<int>(rng.randi_range(-1, 3));
    }
    p.rng_state = rng.randi() | (std::uint64_t{rng.randi()} << 32);
    out.push_back(std::move(p));
  }
  return out;
}

const std::vector<dealing::DealPayload>& payloads() {
  static const std::vector<dealing::DealPayload> corpus = stack_corpus(400);
  return corpus;
}

template <class D>
void run_deals(benchmark::State& state) {
  std::vector<double> deal_us;
  double solver_nodes = 0, probes = 0, combo_nodes = 0;
  int worst_probes = 0, worst_solver = 0, worst_combo = 0;
  std::size_t next = 0;
  for (auto _ : state) {
    const dealing::DealPayload& p = payloads()[next++ % payloads().size()];
    dealing::PuzzleInput input;
    input.configure(p);
    D dealer;
    const std::uint64_t start = engine::ticks_usec();
    dealer.configure(input, p.state);
    const dealers::DealResult result = dealer.generate(p.board, p.moves, p.combo);
    deal_us.push_back(static_cast<double>(engine::ticks_usec() - start));
    benchmark::DoNotOptimize(result.plan.has_value());
    const dealers::BudgetCounts& counts = dealer.budget_counts();
    solver_nodes += dealer.examined;
    probes += dealer.sequence_evaluations;
    worst_probes = std::max(worst_probes, counts.max_profile_probes);
    worst_solver = std::max(worst_solver, counts.max_solver_moves);
    if constexpr (std::is_same_v<D, dealers::StackDealer>) {
      combo_nodes += dealer.combo_search_nodes;
      worst_combo = std::max(worst_combo, dealer.combo_search_nodes);
    }
  }
  std::sort(deal_us.begin(), deal_us.end());
  const double n = static_cast<double>(deal_us.size());
  state.counters["median_us"] = deal_us[deal_us.size() / 2];
  state.counters["worst_us"] = deal_us.back();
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
BENCHMARK(BM_PuzzleDealerWorker)->Iterations(400)->Unit(benchmark::kMicrosecond);

void BM_StackDealerWorker(benchmark::State& state) {
  run_deals<dealers::StackDealer>(state);
}
BENCHMARK(BM_StackDealerWorker)->Iterations(400)->Unit(benchmark::kMicrosecond);

}  // namespace
