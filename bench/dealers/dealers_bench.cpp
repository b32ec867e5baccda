// Time per deal of NaturalDealer over seeded random boards and memories, with the count
// budgets each deal used. The worker case runs on the dealing facade as a worker job does;
// the main-thread case answers flags as the game's fallback does (more attempts and scans).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench_corpus.hpp"
#include "deal_timing.hpp"
#include "dealer_test_source.hpp"
#include "dealers/natural_dealer.hpp"
#include "engine/time/clock.hpp"

namespace {

// Runs NaturalDealer over 400 seeded cases by two routes and reports time per deal with search
// counts. corpus() draws the cases once and both benchmarks read the same list. The worker route
// turns each case into a payload and lets WorkerDeal time it; the main-thread route fills a
// TestSource and keeps its own clock. Each deal passes through record() into a Totals, which
// report() turns into counters once the loop ends.
struct Case {
  board::BoardMask mask = 0;
  int moves = 0;
  int combo = 0;
  std::uint64_t rng_state = 0;
  dealing::NaturalState memory;
};

std::vector<Case> corpus(int count) {
  engine::Rng rng;
  rng.seed(424242);
  std::vector<Case> cases;
  for (int i = 0; i < count; ++i) {
    Case c;
    c.mask = dealers_bench::random_board(rng);
    c.moves = static_cast<int>(rng.randi_range(0, 150));
    c.combo = static_cast<int>(rng.randi_range(0, 8));
    c.rng_state = rng.randi() | (std::uint64_t{rng.randi()} << 32);
    // Indexes 0, 4, 8 and so on keep the default memory, so 300 of 400 cases carry one. Only those
    // draw goal_left, so changing this test shifts the random stream for the cases after it.
    if (i % 4 != 0) {
      c.memory.created = true;
      c.memory.phase = "build";
      c.memory.left = 2;
      c.memory.variation = 1.0;
      c.memory.goal_left = static_cast<int>(rng.randi_range(0, 2));
    }
    cases.push_back(c);
  }
  return cases;
}

dealing::DealPayload payload_for(const Case& c) {
  dealing::DealPayload p = dealers_bench::base_payload();
  p.board = c.mask;
  p.moves = c.moves;
  p.combo = c.combo;
  p.state = c.memory;
  p.rng_state = c.rng_state;
  return p;
}

struct Totals {
  std::vector<double> deal_us;
  double solver_nodes = 0;
  double cleanup_scans = 0;
  double tiling_nodes = 0;
  double profile_probes = 0;
  int worst_solver_run = 0;
  int worst_tiling = 0;
  int worst_probes = 0;
};

// The solver average sums examined while the worst case follows max_solver_moves, so those two
// counters are different measures.
void record(Totals& t, const dealers::NaturalDealer& dealer, double us) {
  t.deal_us.push_back(us);
  t.solver_nodes += dealer.examined;
  t.cleanup_scans += dealer.cleanup_scans;
  t.tiling_nodes += dealer.cover_total_nodes;
  const dealers::BudgetCounts& counts = dealer.budget_counts();
  t.profile_probes += counts.max_profile_probes;
  t.worst_solver_run = std::max(t.worst_solver_run, counts.max_solver_moves);
  t.worst_tiling = std::max(t.worst_tiling, counts.tiling_nodes);
  t.worst_probes = std::max(t.worst_probes, counts.max_profile_probes);
}

void report(benchmark::State& state, Totals& t) {
  // The count is read before the move below hands the vector's contents away.
  const double n = static_cast<double>(t.deal_us.size());
  dealers_bench::report_deal_times(state, std::move(t.deal_us));
  state.counters["solver_nodes_avg"] = t.solver_nodes / n;
  state.counters["cleanup_scans_avg"] = t.cleanup_scans / n;
  state.counters["tiling_nodes_avg"] = t.tiling_nodes / n;
  state.counters["profile_probes_avg"] = t.profile_probes / n;
  state.counters["worst_solver_run"] = t.worst_solver_run;
  state.counters["worst_tiling_nodes"] = t.worst_tiling;
  state.counters["worst_profile_probes"] = t.worst_probes;
}

const std::vector<Case>& shared_corpus() {
  static const std::vector<Case> cases = corpus(400);
  return cases;
}

void BM_NaturalDealerWorker(benchmark::State& state) {
  const std::vector<Case>& cases = shared_corpus();
  std::vector<dealing::DealPayload> payloads;
  // Built ahead of the loop, so filling in catalogs and tables stays out of the measured run.
  for (const Case& c : cases) payloads.push_back(payload_for(c));
  Totals totals;
  std::size_t next = 0;
  for (auto _ : state) {
    // The constructor runs the whole deal. deal.us spans configure to result, while the library's
    // own time for the iteration also takes in reading the payload and record().
    dealers_bench::WorkerDeal<dealers::NaturalDealer> deal(payloads[next++ % payloads.size()]);
    record(totals, deal.dealer, deal.us);
  }
  report(state, totals);
}
// 400 iterations match the 400 cases, so each case is dealt once per run; a number that isn't a
// multiple of 400 would weight some cases more.
BENCHMARK(BM_NaturalDealerWorker)->Iterations(400)->Unit(benchmark::kMicrosecond);

void BM_NaturalDealerMainThread(benchmark::State& state) {
  const std::vector<Case>& cases = shared_corpus();
  Totals totals;
  std::size_t next = 0;
  for (auto _ : state) {
    const Case& c = cases[next++ % cases.size()];
    dealers_test::TestSource source(c.rng_state);
    source.moves = c.moves;
    source.combo = c.combo;
    dealers::NaturalDealer dealer;
    // The clock starts after source and dealer exist, so it covers configure and generate, the
    // same span WorkerDeal times.
    const std::uint64_t start = engine::ticks_usec();
    dealer.configure(source, c.memory);
    const dealers::DealResult result = dealer.generate(c.mask, c.moves, c.combo);
    benchmark::DoNotOptimize(result.plan.has_value());
    record(totals, dealer, static_cast<double>(engine::ticks_usec() - start));
  }
  report(state, totals);
}
BENCHMARK(BM_NaturalDealerMainThread)->Iterations(400)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
