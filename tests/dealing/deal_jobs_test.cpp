// Job mechanics below the pipeline: the report a job completes, a failing body, and the stop
// flag.
#include <gtest/gtest.h>

#include <stdexcept>

#include "deal_model/puzzle_input.hpp"
#include "dealers/rhythm_dealer.hpp"
#include "dealing/deal_jobs.hpp"
#include "dealing/deal_pipeline.hpp"
#include "test_game.hpp"

namespace dealing {
namespace {

// Runs deal jobs directly, without a pipeline driving them, and checks what they report, how a
// thrown error comes back and which jobs a cancel reaches. payload builds the input through a
// short-lived pipeline, and poll_until then plays the main thread, flushing its queue and polling
// the jobs until a result has arrived. This dealer supplies the failing body.
class ThrowingDealer : public ExhaustiveTestDealer {
 public:
  dealers::DealResult generate(BoardMask, int, int) override {
    throw std::runtime_error("dealer fault");
  }
};

// The game and the pipeline are gone when this returns, so the tests rely on the payload standing
// on its own.
DealPayload payload() {
  testing::TestGame game;
  DealPipeline pipeline(game);
  return pipeline.puzzle_payload(0, 0, 0, 0, NaturalState{});
}

template <typename Done>
void poll_until(DealJobs& jobs, Done done) {
  // Gives up quietly after 20000 rounds, at least one second of sleeping, so callers must assert
  // their condition afterwards.
  for (int i = 0; i < 20000 && !done(); ++i) {
    engine::MainThreadQueue::instance().flush();
    jobs.poll();
    engine::thread_sleep_us(50);
  }
}

TEST(DealJobsTest, TheReportKeepsTheDealersOwnFiguresBesideTheJobsTimings) {
  DealPayload p = payload();
  p.board = 0x00000000183C7EFFULL;  // a stepped heap on the bottom rows
  p.moves = 40;

  // The same deal run straight on the facade, as the dealer reports it itself.
  PuzzleInput input;
  // Input and dealer are both configured from the same payload that the job gets later, which
  // makes the two results comparable.
  input.configure(p);
  dealers::RhythmDealer direct;
  direct.configure(input, p.state);
  const dealers::DealResult alone = direct.generate(p.board, p.moves, p.combo);
  ASSERT_TRUE(alone.plan.has_value());
  const engine::Json& own = alone.report.extra;

  dealers::RhythmDealer dealer;
  const dealers::DealResult job = run_puzzle_job(p, dealer, false);
  ASSERT_TRUE(job.plan.has_value());
  EXPECT_EQ(job.plan->ids, alone.plan->ids);
  const engine::Json& extra = job.report.extra;
  // Counts are exact; the dealer's measured times are its own, never zeroed.
  for (const char* key : {"evaluated_sequences", "geometry_cache_hits"}) {
    // Must be above zero, or the comparison below could pass with two figures that were never
    // filled in.
    EXPECT_GT(own.at(key).get<int>(), 0) << key;
    EXPECT_EQ(extra.at(key), own.at(key)) << key;
  }
  EXPECT_EQ(extra.at("candidate_count").get<int>(), job.report.candidates);
  const double total = extra.at("generator_total_ms").get<double>();
  const double simulation = extra.at("simulation_ms").get<double>();
  const double generation = extra.at("candidate_generation_ms").get<double>();
  const double scoring = extra.at("candidate_scoring_ms").get<double>();
  EXPECT_GT(simulation, 0.0);
  EXPECT_GT(scoring, 0.0);
  EXPECT_GT(generation, 0.0);
  EXPECT_LE(simulation, total);
  // Generation and scoring must fit into the total together. Simulation is compared with it alone,
  // so it may overlap them.
  EXPECT_LE(generation + scoring, total);
  EXPECT_DOUBLE_EQ(extra.at("generation_ms").get<double>(), total);
}

TEST(DealJobsTest, AFailingBodyReachesTheCallerAsAnError) {
  DealJobs jobs;
  std::optional<dealers::DealResult> result;
  jobs.compute(payload(), std::make_unique<ThrowingDealer>(),
               [&](dealers::DealResult r) { result = std::move(r); });
  poll_until(jobs, [&] { return result.has_value(); });
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(result->error, std::string(ERROR_NO_RECORD));
  // The text of the thrown exception is kept apart from the error code.
  EXPECT_EQ(result->error_detail, std::string("dealer fault"));
  EXPECT_FALSE(result->plan.has_value());
  EXPECT_EQ(jobs.alive(), 0u);
}

TEST(DealJobsTest, CancellingStopsOnlyOtherSpeculativeJobs) {
  auto open = std::make_shared<std::atomic<bool>>(false);
  DealJobs jobs;
  std::vector<std::pair<std::string, bool>> ended;  // key, cancelled
  for (const char* key : {"a", "b", ""}) {
    DealPayload p = payload();
    // The empty key marks the direct job, so "a" and "b" are speculative and the third is not.
    p.speculative = key[0] != '\0';
    p.key = key;
    jobs.compute(
        std::move(p), std::make_unique<testing::GateDealer>(open),
        [&ended, key](dealers::DealResult r) { ended.emplace_back(key, r.report.cancelled()); });
  }
  EXPECT_EQ(jobs.speculative_alive(), 2u);
  // The argument names the job to spare: "a" is cancelled, while "b" and the direct job go on
  // waiting at the gate.
  jobs.cancel_speculative("b");
  poll_until(jobs, [&] { return ended.size() == 1; });
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_EQ(ended[0], (std::pair<std::string, bool>{"a", true}));
  // Opened only after "a" has ended, which proves that the cancel and not the gate released it.
  open->store(true);
  poll_until(jobs, [&] { return ended.size() == 3; });
  EXPECT_EQ(ended.size(), 3u);
  EXPECT_EQ(jobs.alive(), 0u);
}

}  // namespace
}  // namespace dealing
