// Time per deal of the director on the main thread: median, p99 and worst over the deal
// inputs the bot recorded in real rounds (bench/data/deal_corpus.jsonl) and seeded random
// boards with counters to match, with the decision-measure placements per deal and how often
// the all-clear search ran, and each source's share of the published trios. The searches' time
// limits read a real clock here.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "deal_timing.hpp"
#include "dealers/director/director.hpp"
#include "director_cases.hpp"
#include "director_test_source.hpp"
#include "engine/os/json.hpp"

namespace {

class ClockedSource : public director_test::TestDirectorSource {
 public:
  double now_ms() override {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - epoch_)
        .count();
  }

 private:
  std::chrono::steady_clock::time_point epoch_ = std::chrono::steady_clock::now();
};

std::vector<director_test::Case> corpus() {
  std::vector<director_test::Case> out;
  std::ifstream file(std::string(PLINVOR_SOURCE_DIR) + "/bench/data/deal_corpus.jsonl");
  std::string line;
  while (std::getline(file, line)) {
    const engine::JsonParseResult parsed = engine::json_parse(line);
    if (!parsed.ok() || !parsed.value->is_object()) continue;
    const engine::Json& row = *parsed.value;
    director_test::Case c;
    c.board = static_cast<board::BoardMask>(std::stoll(row.value("board", std::string("0"))));
    c.moves = row.value("moves", 0);
    c.combo = row.value("combo", 0);
    c.gap = row.value("gap", 0);
    c.drought = c.gap;
    c.rng_state = std::stoull(row.value("rng_state", std::string("1")));
    out.push_back(c);
  }
  const std::vector<director_test::Case> random = director_test::random_cases(600, 4242, 0, 50);
  out.insert(out.end(), random.begin(), random.end());
  return out;
}

void BM_DirectorDeal(benchmark::State& state) {
  static const std::vector<director_test::Case> cases = corpus();
  std::vector<double> deal_us;
  double decision_nodes = 0;
  int searches = 0;
  std::map<std::string, int> sources;
  std::size_t next = 0;
  for (auto _ : state) {
    const director_test::Case& c = cases[next++ % cases.size()];
    ClockedSource source;
    source.rng.set_state(c.rng_state);
    source.board = c.board;
    source.counters.moves = c.moves;
    source.counters.drought = c.drought;
    source.combo = c.combo;
    source.gap = c.gap;
    director::Director director(source);
    // Spread the deals over the four phases, as a round would.
    director.state().director_phase = director::DirectorPhase(next % 4);
    const auto start = std::chrono::steady_clock::now();
    const std::vector<board::Shape> batch = director._legacy_generate_solvable_trio();
    deal_us.push_back(
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
            .count());
    benchmark::DoNotOptimize(batch.size());
    if (const auto& plan = director.state().director_last_plan; plan && batch.size() == 3) {
      ++sources[director::plan_source(*plan)];
    }
    if (const auto& report = director.state().director_last_report) {
      decision_nodes += report->decision_nodes;
      searches += report->all_clear_search ? 1 : 0;
    }
  }
  const double n = static_cast<double>(deal_us.size());
  dealers_bench::report_deal_times(state, std::move(deal_us));
  state.counters["decision_nodes_avg"] = decision_nodes / n;
  state.counters["all_clear_search_share"] = double(searches) / n;
  // Each source's share of the published trios.
  for (const auto& [source, count] : sources) {
    state.counters["share_" + source] = double(count) / n;
  }
}
BENCHMARK(BM_DirectorDeal)
    ->Iterations(static_cast<benchmark::IterationCount>(corpus().size()))
    ->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
