// Time per deal of the running dealer next to the base and stacking dealers, on the dealing
// facade as a worker job runs them: median, p99 and max per deal, with the count budgets the
// deals used, so a change that saves time by cutting search shows up in the counts. The corpus
// is the deal inputs the bot recorded in real rounds (bench/data/deal_corpus.jsonl), plus seeded
// random boards and memories and rounds played along the witnesses, so crowded boards, running
// combos and rhythm memories all appear.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "bench_corpus.hpp"
#include "board/shape_catalog.hpp"
#include "deal_model/natural_state.hpp"
#include "deal_model/puzzle_input.hpp"
#include "deal_timing.hpp"
#include "dealers/rhythm_dealer.hpp"
#include "engine/os/json.hpp"

namespace {

using dealers_bench::base_payload;

// Deals one shared corpus with three dealers and reports their times, search counts and a digest
// of what was dealt. The corpus joins recorded deals, random boards and rounds played out by
// RhythmDealer, and is built once on the first call to corpus(). run_deals() then takes each
// payload through a fresh WorkerDeal, so no dealer state passes from one deal to the next. As the
// payloads and their order are the same for each dealer, the counters can be compared side by
// side.
void add_random_boards(std::vector<dealing::DealPayload>& out, int count) {
  static const char* kPhases[] = {"opening", "build", "test", "relief"};
  const std::vector<dealing::DealPayload> boards = dealers_bench::random_payloads(
      151515, count, 220, 20, [](dealing::DealPayload& p, int, engine::Rng& rng) {
        p.state.rhythm_schema = 1;
        p.state.variation = 1.0;
        // The range must stay in step with the four names in kPhases, which it indexes.
        p.state.rhythm_phase = kPhases[rng.randi_range(0, 3)];
        p.state.rhythm_left = static_cast<int>(rng.randi_range(0, 3));
        // p.moves is already drawn when this runs. The value falls up to 20 moves either side of
        // it, so at move 100 it lies between 80 and 120, and near the start of a round it can be
        // negative.
        p.state.rhythm_assist_after = p.moves - static_cast<int>(rng.randi_range(-20, 20));
        // Clamped to the start of the round: at move 30 a draw of 100 gives 0, not -70.
        p.state.last_clear = std::max(0, p.moves - static_cast<int>(rng.randi_range(0, 140)));
        p.state.previous_square_windows = static_cast<int>(rng.randi_range(-1, 3));
      });
  out.insert(out.end(), boards.begin(), boards.end());
}

// Accepts a number or decimal text, since text keeps all 64 bits even through tools that hold JSON
// numbers as doubles, exact only up to 2^53. A missing key or another type gives 0; text that
// isn't a number makes stoull throw.
std::uint64_t text_u64(const engine::Json& row, const char* key) {
  const auto found = row.find(key);
  if (found == row.end()) return 0;
  if (found->is_string()) return std::stoull(found->get<std::string>());
  return found->is_number() ? found->get<std::uint64_t>() : 0;
}

// The deal inputs the bot recorded from real rounds: one JSON object per line.
void add_recorded_deals(std::vector<dealing::DealPayload>& out) {
  // If the file can't be opened the loop reads no lines and the corpus holds just the generated
  // cases, so digest labels compare only between runs that read the same file.
  std::ifstream file(std::string(PLINVOR_SOURCE_DIR) + "/bench/data/deal_corpus.jsonl");
  std::string line;
  while (std::getline(file, line)) {
    const engine::JsonParseResult parsed = engine::json_parse(line);
    // A line that doesn't parse to an object costs one case, not the whole run.
    if (!parsed.ok() || !parsed.value->is_object()) continue;
    const engine::Json& row = *parsed.value;
    dealing::DealPayload p = base_payload();
    // The mask is read as signed decimal text and cast back to its bits, so a board with cell 63
    // filled appears as a negative number: "-1" is a full board. Unsigned text above 2^63 - 1
    // would make stoll throw.
    p.board = static_cast<board::BoardMask>(std::stoll(row.value("board", std::string("0"))));
    p.moves = row.value("moves", 0);
    p.combo = row.value("combo", 0);
    p.gap = row.value("gap", 0);
    p.state = dealing::natural_state_from_json(row.value("natural_state", engine::Json::object()));
    p.rng_seed = text_u64(row, "rng_seed");
    p.rng_state = text_u64(row, "rng_state");
    out.push_back(std::move(p));
  }
}

// Rounds played along the dealt witnesses, the memory advanced by the game's move notes.
void add_played_rounds(std::vector<dealing::DealPayload>& out, int rounds, int deals) {
  const std::vector<board::ShapeData> data_by_id =
      board::default_shape_catalog().shape_data_by_id();
  for (int round = 0; round < rounds; ++round) {
    dealing::DealPayload p = base_payload();
    p.rng_state = 0x5eed0000ULL + static_cast<std::uint64_t>(round) * 7919;
    for (int deal = 0; deal < deals; ++deal) {
      // Saved before dealing, so the payload is the input of this deal. A round that ends for want
      // of a plan still leaves its last board in the corpus.
      out.push_back(p);
      dealing::PuzzleInput input;
      input.configure(p);
      // These cases depend on what RhythmDealer deals. A change to its choices alters the corpus,
      // and with it the digests of all three benchmarks.
      dealers::RhythmDealer dealer;
      dealer.configure(input, p.state);
      const dealers::DealResult result = dealer.generate(p.board, p.moves, p.combo);
      if (!result.plan) break;
      p.state = result.state;
      // The next deal continues from the generator state this one left, as well as from its
      // memory.
      p.rng_state = input.generator_rng().get_state();
      for (int i = 0; i < dealers::TRIO_SIZE; ++i) {
        const board::ShapeData& data =
            data_by_id[static_cast<std::size_t>(result.plan->ids[static_cast<std::size_t>(i)])];
        // Each origin belongs to the board left by the placements before it, so the trio must be
        // played in plan order.
        const board::SimPlacement sim = board::sim_place_and_clear(
            p.board, data, result.plan->solution[static_cast<std::size_t>(i)]);
        p.moves += 1;
        // The gap is updated first because the combo rule below reads the new value.
        p.gap = sim.cleared_lines > 0 ? 0 : p.gap + 1;
        // A clear adds its lines, so combo 2 with two lines cleared becomes 4. A miss keeps the
        // combo until the gap reaches COMBO_WINDOW, then drops it to 0.
        p.combo = sim.cleared_lines > 0                          ? p.combo + sim.cleared_lines
                  : p.gap >= dealing::DealerSource::COMBO_WINDOW ? 0
                                                                 : p.combo;
        p.board = sim.board;
        // note_result gets the counters and board as they stand after the move, so it has to come
        // last.
        p.state = dealing::note_result(p.state, p.moves, p.combo, sim.cleared_lines, p.board);
      }
    }
  }
}

const std::vector<dealing::DealPayload>& corpus() {
  static const std::vector<dealing::DealPayload> cases = [] {
    std::vector<dealing::DealPayload> out;
    add_recorded_deals(out);
    add_random_boards(out, 300);
    add_played_rounds(out, 4, 60);
    return out;
  }();
  return cases;
}

template <class D>
void run_deals(benchmark::State& state) {
  const std::vector<dealing::DealPayload>& cases = corpus();
  std::vector<double> deal_us;
  dealers_bench::DealDigest digest;
  double solver_nodes = 0, scans = 0, tiling = 0, probes = 0;
  int worst_solver = 0, worst_scans = 0, worst_tiling = 0, worst_probes = 0;
  std::size_t next = 0;
  for (auto _ : state) {
    dealers_bench::WorkerDeal<D> deal(cases[next++ % cases.size()]);
    deal_us.push_back(deal.us);
    digest.add(deal.result, deal.input.generator_rng().get_state());
    const D& dealer = deal.dealer;
    const dealers::BudgetCounts& counts = dealer.budget_counts();
    solver_nodes += dealer.examined;
    scans += dealer.cleanup_scans;
    tiling += dealer.cover_total_nodes;
    worst_solver = std::max(worst_solver, dealer.examined);
    worst_scans = std::max(worst_scans, dealer.cleanup_scans);
    worst_tiling = std::max(worst_tiling, counts.tiling_nodes);
    worst_probes = std::max(worst_probes, counts.max_profile_probes);
    // Needs if constexpr, as a plain if would still compile the member access for a dealer without
    // it. Types not derived from PuzzleDealer report an average of 0.
    if constexpr (std::is_base_of_v<dealers::PuzzleDealer, D>)
      probes += dealer.sequence_evaluations;
  }
  state.SetLabel(digest.label());
  const double n = static_cast<double>(deal_us.size());
  dealers_bench::report_deal_times(state, std::move(deal_us));
  state.counters["solver_nodes_avg"] = solver_nodes / n;
  state.counters["cleanup_scans_avg"] = scans / n;
  state.counters["tiling_nodes_avg"] = tiling / n;
  state.counters["profile_probes_avg"] = probes / n;
  state.counters["worst_solver_nodes"] = worst_solver;
  state.counters["worst_cleanup_scans"] = worst_scans;
  state.counters["worst_tiling_nodes"] = worst_tiling;
  state.counters["worst_profile_probes"] = worst_probes;
}

void BM_DealCorpusNatural(benchmark::State& state) {
  run_deals<dealers::NaturalDealer>(state);
}
// The size is asked for while the benchmark registers, so the corpus is built before main runs and
// outside the timed loops. One pass deals each case once, which also fixes what the digest covers.
BENCHMARK(BM_DealCorpusNatural)
    ->Iterations(static_cast<benchmark::IterationCount>(corpus().size()))
    ->Unit(benchmark::kMicrosecond);

void BM_DealCorpusStack(benchmark::State& state) {
  run_deals<dealers::StackDealer>(state);
}
BENCHMARK(BM_DealCorpusStack)
    ->Iterations(static_cast<benchmark::IterationCount>(corpus().size()))
    ->Unit(benchmark::kMicrosecond);

void BM_DealCorpusRhythm(benchmark::State& state) {
  run_deals<dealers::RhythmDealer>(state);
}
BENCHMARK(BM_DealCorpusRhythm)
    ->Iterations(static_cast<benchmark::IterationCount>(corpus().size()))
    ->Unit(benchmark::kMicrosecond);

}  // namespace
