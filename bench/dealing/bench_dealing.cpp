// Deal jobs: how fast a cancelled speculative job hands back, how long shutdown waits for the
// jobs it cancels (target under 50 ms for both), and the worker's deal time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <optional>

#include "board/shape_catalog.hpp"
#include "dealing/deal_jobs.hpp"
#include "dealing/deal_pipeline.hpp"

namespace dealing {
namespace {

// Busy the way a dealer is between checkpoints: a batch of placements, then a poll.
class BusyDealer : public dealers::Dealer {
 public:
  // Keeps only the address of the source, which therefore has to outlive the dealer's run.
  // generate dereferences it without a check, so configure must be called first.
  void configure(DealerSource& source, const NaturalState&) override { source_ = &source; }
  dealers::DealResult generate(BoardMask mask, int, int) override {
    const board::ShapeData& data = source_->_sim_shape_data(source_->shape_catalog()[8]);
    BoardMask sink = 0;
    // The round count is only an upper bound. The normal way out is the cancelled() test at the
    // end of a round.
    for (long round = 0; round < 100000000L; ++round) {
      for (int i = 0; i < data.origin_count; ++i) {
        // Each result is folded into the mask of the next placement. That chain keeps the compiler
        // from dropping or merging the placements, which would leave nothing but polling.
        sink ^= board::sim_place_and_clear(mask ^ sink, data, data.origins[i]).board;
      }
      // One poll follows data.origin_count placements, so a cancel is noticed after at most the
      // batch that is running.
      source_->_generator_checkpoint();
      if (source_->cancelled()) break;
    }
    benchmark::DoNotOptimize(sink);
    dealers::DealResult result;
    result.report.kind = dealers::ReportKind::Cancelled;
    return result;
  }

 private:
  DealerSource* source_ = nullptr;
};

// Fixed answers for a pipeline that needs a game but no real one. The state, generator and flags
// are handed out by reference to its own members, so the object must live as long as its users.
class NullGame : public DealGame {
 public:
  BoardMask board_mask() const override { return 0; }
  int director_moves() const override { return 0; }
  int combo_level() const override { return 0; }
  int moves_without_clear() const override { return 0; }
  NaturalState& natural_state() override { return memory; }
  engine::Rng& generator_rng() override { return rng; }
  const FlowFlags& flow_flags() const override { return flags; }
  bool in_play() const override { return true; }
  int tray_piece_count() const override { return 3; }
  std::optional<board::Shape> last_tray_shape() const override { return std::nullopt; }
  void clear_starter_plan() override {}
  NaturalState memory;
  engine::Rng rng;
  FlowFlags flags;
};

DealPayload make_payload(bool speculative) {
  // The pipeline is built on the game, so the game comes first: function statics are destroyed in
  // reverse order of construction.
  static NullGame game;
  static DealPipeline pipeline(game);
  // The mask sets bits 8 to 15 and 48 to 55, 16 of 64.
  DealPayload payload = pipeline.puzzle_payload(0x00FF00000000FF00ULL, 10, 1, 0, NaturalState{});
  payload.speculative = speculative;
  payload.key = speculative ? "next" : "";
  return payload;
}

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_SpeculativeCancelToReturn(benchmark::State& state) {
  for (auto _ : state) {
    DealJobs jobs;
    bool returned = false;
    jobs.compute(make_payload(true), std::make_unique<BusyDealer>(),
                 [&](dealers::DealResult) { returned = true; });
    engine::thread_sleep_ms(2);  // let the worker get going
    // The clock starts after the sleep, so the 2 ms of warm-up stay out of the result.
    const auto start = std::chrono::steady_clock::now();
    jobs.cancel_speculative("");
    // No app loop runs here, so this loop has to flush the main-thread queue and poll the jobs
    // itself until the callback sets the flag.
    while (!returned) {
      engine::MainThreadQueue::instance().flush();
      jobs.poll();
    }
    state.SetIterationTime(seconds_since(start));
  }
}
BENCHMARK(BM_SpeculativeCancelToReturn)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ShutdownJoin(benchmark::State& state) {
  for (auto _ : state) {
    DealJobs jobs;
    // One ordinary and one speculative job, both with a dealer that stays busy until cancelled, so
    // the join is measured with work still in progress.
    jobs.compute(make_payload(false), std::make_unique<BusyDealer>(), nullptr);
    jobs.compute(make_payload(true), std::make_unique<BusyDealer>(), nullptr);
    engine::thread_sleep_ms(2);
    const auto start = std::chrono::steady_clock::now();
    jobs.join_all();
    state.SetIterationTime(seconds_since(start));
  }
}
BENCHMARK(BM_ShutdownJoin)->UseManualTime()->Unit(benchmark::kMillisecond);

// The whole job body with the dealer the workers run, over varied generator states.
void BM_WorkerDealBody(benchmark::State& state) {
  DealPayload payload = make_payload(false);
  const DealerFactory make_dealer = default_worker_dealer();
  for (auto _ : state) {
    const auto dealer = make_dealer();
    benchmark::DoNotOptimize(run_puzzle_job(payload, *dealer, false));
    // Steps the generator state so that each pass deals from another one. The unsigned product
    // wraps at 64 bits by design; a state of 0 would become 1442695040888963407.
    payload.rng_state = payload.rng_state * 6364136223846793005ULL + 1442695040888963407ULL;
  }
}
BENCHMARK(BM_WorkerDealBody)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dealing

BENCHMARK_MAIN();
