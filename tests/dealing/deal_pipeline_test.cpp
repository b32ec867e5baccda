// The pipeline end to end with real worker threads: direct deals, the main-thread replay, the
// fallback after a worker error, thread-start failure and the replay of a recorded deal.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "board/board_sim.hpp"
#include "deal_model/puzzle_input.hpp"
#include "dealing/deal_pipeline.hpp"
#include "engine/time/clock.hpp"
#include "test_game.hpp"

namespace dealing {
namespace {

using testing::TestGame;

// Drives whole deals through the pipeline and checks what reaches the game: the trio, the dealing
// generator, the memory and the last plan. A worker deals first; if it fails, a main-thread dealer
// takes over in slices, and a result is adopted only if its witness fits the live board and its
// round is still current. The tests swap in dealers that break, throw, wait or run slowly to force
// each path, and pump frames until the callback has come. Pipeline log entries are gathered in the
// fixture so that errors can be checked afterwards.
struct LoggedRecord {
  std::string kind;
  std::string message;
  engine::Json data;
};

class DealPipelineTest : public ::testing::Test {
 protected:
  // Without an argument the worker factory stays empty, and the pipeline then deals with its own
  // default.
  DealPipelineConfig config(DealerFactory worker = {}) {
    DealPipelineConfig c;
    c.worker_dealer = std::move(worker);
    // Captures the fixture, so a pipeline must not outlive it. The views are copied into strings
    // because their text need not last beyond the call.
    c.log = [this](std::string_view kind, std::string_view message, const engine::Json& data) {
      records.push_back({std::string(kind), std::string(message), data});
    };
    return c;
  }

  // Runs a direct deal to its end.
  std::vector<board::Shape> deal(DealPipeline& pipeline) {
    // The optional tells a deal that is still open from one answered with an empty trio. Both come
    // back as an empty vector, but only the first fails the expectation on pump.
    std::optional<std::vector<board::Shape>> trio;
    pipeline.generate_solvable_trio([&](std::vector<board::Shape> shapes) { trio = shapes; });
    EXPECT_TRUE(testing::pump(pipeline, [&] { return trio.has_value(); }));
    return trio.value_or(std::vector<board::Shape>{});
  }

  TestGame game;
  std::vector<LoggedRecord> records;
};

TEST_F(DealPipelineTest, DirectDealAdoptsAVerifiedTrioInDisplayOrder) {
  game.board = 0x00000000000000FFULL >> 1;  // seven cells of row 0
  game.starter_plan_pending = true;         // owed by the start board, dropped by the deal
  DealPipeline pipeline(game, config());
  const std::uint64_t rng_before = game.rng.get_state();
  const std::vector<board::Shape> trio = deal(pipeline);
  ASSERT_EQ(trio.size(), 3u);
  EXPECT_FALSE(game.starter_plan_pending);
  ASSERT_TRUE(pipeline.last_plan().has_value());
  const dealers::TrioPlan& plan = *pipeline.last_plan();
  std::array<int, 3> order = plan.display_order;
  // Sorting shows that the display order is a permutation of 0, 1 and 2 without fixing which one
  // the dealer chose.
  std::sort(order.begin(), order.end());
  EXPECT_EQ(order, (std::array<int, 3>{0, 1, 2}));
  // A tray slot shows the piece its display entry names: with the order {2, 0, 1}, slot 0 gets
  // shapes[2]. The solution itself stays in witness order.
  for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(trio[slot], plan.shapes[plan.display_order[slot]]);
  EXPECT_NE(game.rng.get_state(), rng_before);  // the worker's generator state was adopted
  EXPECT_FALSE(game.memory.empty());
  const auto& extra = pipeline.last_report().extra;
  EXPECT_FALSE(extra.at("worker_is_main_thread").get<bool>());
  EXPECT_TRUE(extra.contains("replay"));
  EXPECT_EQ(pipeline.last_report().generator, WORKER_GENERATOR);
  EXPECT_EQ(pipeline.jobs().alive(), 0u);
}

TEST_F(DealPipelineTest, RejectedWitnessChangesNothing) {
  // A good deal comes first, so that there is a plan, a memory and a generator state for the
  // rejected result to leave alone.
  DealPipeline pipeline(game, config());
  deal(pipeline);
  const NaturalState memory = game.memory;
  const std::uint64_t rng_state = game.rng.get_state();
  const dealers::TrioPlan last_plan = *pipeline.last_plan();

  // A result whose witness does not fit the live board any more.
  dealers::DealResult stale;
  stale.plan = last_plan;
  // The ids, the cycle and the generator state are all altered here, so that adopting any of them
  // would show in the comparisons below.
  stale.plan->ids = {0, 0, 0};
  stale.state = memory;
  stale.state.cycle = 99;
  stale.rng_after = rng_state + 1;
  game.board = ~BoardMask{0} & ~BoardMask{1};  // one free cell: no three-step witness fits
  EXPECT_TRUE(pipeline.puzzle_apply(stale).empty());
  EXPECT_EQ(game.memory, memory);
  EXPECT_EQ(game.rng.get_state(), rng_state);
  EXPECT_EQ(pipeline.last_plan()->ids, last_plan.ids);
}

TEST_F(DealPipelineTest, WorkerErrorFallsBackToTheMainThreadInWitnessOrder) {
  DealPipeline pipeline(game,
                        config([] { return std::make_unique<testing::BrokenWitnessDealer>(); }));
  const std::vector<board::Shape> trio = deal(pipeline);
  ASSERT_EQ(trio.size(), 3u);
  const dealers::TrioPlan& plan = *pipeline.last_plan();
  // The fallback keeps the pieces in the order in which the witness places them, unlike the direct
  // deal, where any permutation may come back.
  EXPECT_EQ(plan.display_order, (std::array<int, 3>{0, 1, 2}));
  EXPECT_TRUE(pipeline.last_report().extra.at("thread_fallback").get<bool>());
  const auto error = std::find_if(records.begin(), records.end(), [](const LoggedRecord& r) {
    return r.kind == KIND_WORKER_ERROR;
  });
  ASSERT_NE(error, records.end());
  EXPECT_EQ(error->message, ERROR_WITNESS_INVALID);
  EXPECT_EQ(pipeline.worker_error_count(), 1);
  board::BoardSim sim;
  // Replays the witness on the live board, since the fallback's plan must hold there and not just
  // in its own report.
  EXPECT_TRUE(sim.verify_trio_solution(game.board, plan.shapes, plan.solution));
}

// A main-thread dealer that works through a deep recursion, each level one checkpoint and one
// step of (manual) time, then deals and signs its report with its tag.
class SlowDealer : public ExhaustiveTestDealer {
 public:
  // The defaults make ten levels of 1000 us, so 10 ms of manual time for a deal.
  explicit SlowDealer(engine::ManualClock& clock, int depth = 10, int tag = 0,
                      std::uint64_t step_us = 1000)
      : clock_(clock), depth_(depth), tag_(tag), step_us_(step_us) {}
  // Keeps the source for the checkpoints in descend. It is borrowed, so it must live until
  // generate has returned.
  void configure(DealerSource& source, const NaturalState& state) override {
    source_ = &source;
    ExhaustiveTestDealer::configure(source, state);
  }
  dealers::DealResult generate(BoardMask mask, int moves, int combo) override {
    // All the slow work comes before the real deal, so slices are cut inside the recursion.
    descend(1);
    dealers::DealResult result = ExhaustiveTestDealer::generate(mask, moves, combo);
    result.report.extra["dealt_by"] = tag_;
    return result;
  }

 private:
  void descend(int depth) {
    // Time moves before the checkpoint, so the checkpoint sees this level's cost and can end the
    // slice there. With 1 ms levels and 3 ms slices it yields after levels 3, 6 and 9; with 6 ms
    // slices, after level 6 only.
    clock_.advance_usec(step_us_);
    source_->_generator_checkpoint();
    if (depth < depth_) descend(depth + 1);
  }
  engine::ManualClock& clock_;
  int depth_;
  int tag_;
  std::uint64_t step_us_;
  DealerSource* source_ = nullptr;
};

TEST_F(DealPipelineTest, FallbackGivesFramesBackEverySlice) {
  engine::ManualClock clock;
  // Only the dealer advances this clock, so the number of slices does not depend on the speed of
  // the machine.
  engine::ScopedClockSource use_clock(clock);
  DealPipelineConfig c = config([] { return std::make_unique<testing::BrokenWitnessDealer>(); });
  c.main_dealer = [&clock] { return std::make_unique<SlowDealer>(clock); };
  for (const bool fast : {false, true}) {
    DealPipeline pipeline(game, c);
    pipeline.set_offer_fast(fast);
    std::optional<std::vector<board::Shape>> trio;
    pipeline.generate_solvable_trio([&](std::vector<board::Shape> shapes) { trio = shapes; });
    int frames_while_dealing = 0;
    ASSERT_TRUE(testing::pump(pipeline, [&] {
      // Counted inside the condition that pump keeps testing, so a frame that ends with the
      // fallback unfinished adds one.
      frames_while_dealing += pipeline.fallback_running() ? 1 : 0;
      return trio.has_value();
    }));
    EXPECT_EQ(trio->size(), 3u);
    // 10 ms of work in 3 ms slices leaves three frames in between; in 6 ms slices one.
    EXPECT_EQ(frames_while_dealing, fast ? 1 : 3);
  }
}

TEST_F(DealPipelineTest, ASliceThatRanLongIsLogged) {
  engine::ManualClock clock;
  engine::ScopedClockSource use_clock(clock);
  DealPipelineConfig c = config([] { return std::make_unique<testing::BrokenWitnessDealer>(); });
  // Checkpoints 2 ms apart give ordinary slices; one 30 ms apart is a long one.
  for (const std::uint64_t step : {2000u, 30000u}) {
    c.main_dealer = [&clock, step] { return std::make_unique<SlowDealer>(clock, 3, 0, step); };
    std::vector<std::string> lines;
    // The line is only a view, so it is stored as a string to be read after the deal.
    c.debug_log = [&lines](std::string_view line) { lines.emplace_back(line); };
    DealPipeline pipeline(game, c);
    EXPECT_EQ(deal(pipeline).size(), 3u);
    if (step < GENERATOR_LONG_SLICE_US) {
      EXPECT_TRUE(lines.empty());
    } else {
      ASSERT_FALSE(lines.empty());
      EXPECT_EQ(lines[0], "GENERATOR-SLICE lang: 30000us");
    }
  }
}

TEST_F(DealPipelineTest, ARoundRestartDuringASlicedFallbackKeepsTheNewRoundsDraws) {
  engine::ManualClock clock;
  engine::ScopedClockSource use_clock(clock);
  DealPipelineConfig c = config([] { return std::make_unique<testing::BrokenWitnessDealer>(); });
  // 60 levels of 1 ms need many slices, so the fallback is still unfinished when the new round
  // begins.
  c.main_dealer = [&clock] { return std::make_unique<SlowDealer>(clock, 60); };
  DealPipeline pipeline(game, c);
  std::optional<std::vector<board::Shape>> trio;
  pipeline.generate_solvable_trio([&](std::vector<board::Shape> shapes) { trio = shapes; });
  ASSERT_TRUE(testing::pump(pipeline, [&] { return pipeline.fallback_running(); }));

  // The new round draws from the dealing generator (its starter board) between two slices.
  pipeline.begin_round();
  game.rng.randi();
  // Taken after the new round's draw: the old fallback must not put its own generator state over
  // this one.
  const std::uint64_t drawn = game.rng.get_state();
  ASSERT_TRUE(testing::pump(pipeline, [&] { return trio.has_value(); }));
  // The dropped deal still answers its caller, with an empty trio, so nobody is left waiting.
  EXPECT_TRUE(trio->empty());
  EXPECT_EQ(game.rng.get_state(), drawn);
  EXPECT_TRUE(game.memory.empty());
}

TEST_F(DealPipelineTest, TwoFallbacksInARowEachAdoptOnlyTheirOwnResult) {
  engine::ManualClock clock;
  engine::ScopedClockSource use_clock(clock);
  DealPipelineConfig c = config([] { return std::make_unique<testing::BrokenWitnessDealer>(); });
  int made = 0;
  c.main_dealer = [&clock, &made] {
    ++made;
    // The first fallback gets 60 levels and tag 1, the second 4 levels and tag 2. The long one is
    // sure to be running when the short one starts, and the tag in the report tells whose result
    // was adopted.
    return std::make_unique<SlowDealer>(clock, made == 1 ? 60 : 4, made);
  };
  DealPipeline pipeline(game, c);
  std::optional<std::vector<board::Shape>> first;
  std::optional<std::vector<board::Shape>> second;
  pipeline.generate_solvable_trio([&](std::vector<board::Shape> shapes) { first = shapes; });
  ASSERT_TRUE(testing::pump(pipeline, [&] { return pipeline.fallback_running(); }));

  // A new round deals while the first fallback still runs in slices. Without a thread the
  // second deal fails over at once, so the second fallback replaces the first right here.
  pipeline.begin_round();
  game.board = 0x000000000000FF7EULL;
  // Forced only around this one request, and lifted before the frames are pumped.
  engine::testing::force_thread_start_failure(true);
  pipeline.generate_solvable_trio([&](std::vector<board::Shape> shapes) { second = shapes; });
  engine::testing::force_thread_start_failure(false);
  // Waits for both callbacks, because the replaced fallback has to answer too.
  ASSERT_TRUE(testing::pump(pipeline, [&] { return first.has_value() && second.has_value(); }));

  EXPECT_TRUE(first->empty());  // the older round's deal was dropped, not left waiting
  ASSERT_EQ(second->size(), 3u);
  // Tag 2 belongs to the second dealer made, so the report on show is not left over from the
  // first.
  EXPECT_EQ(pipeline.last_report().extra.at("dealt_by").get<int>(), 2);
  const dealers::TrioPlan& plan = *pipeline.last_plan();
  board::BoardSim sim;
  EXPECT_TRUE(sim.verify_trio_solution(game.board, plan.shapes, plan.solution));
  EXPECT_FALSE(pipeline.fallback_running());
}

// Throws a standard exception with a text, or something that is no exception at all.
class ThrowingDealer : public ExhaustiveTestDealer {
 public:
  // The flag picks between a std::runtime_error, which carries a text, and a thrown int, which has
  // none and which a handler for std::exception would miss.
  explicit ThrowingDealer(bool standard) : standard_(standard) {}
  dealers::DealResult generate(BoardMask, int, int) override {
    if (standard_) throw std::runtime_error("dealer fault");
    throw 42;
  }

 private:
  bool standard_;
};

TEST_F(DealPipelineTest, AThrowingWorkerIsAWorkerErrorAndTheFallbackDeals) {
  for (const bool standard : {true, false}) {
    // The search below takes the first worker error it finds, so a record from the earlier pass
    // would hide the one from this pass.
    records.clear();
    DealPipeline pipeline(
        game, config([standard] { return std::make_unique<ThrowingDealer>(standard); }));
    const std::vector<board::Shape> trio = deal(pipeline);
    ASSERT_EQ(trio.size(), 3u) << standard;
    const dealers::TrioPlan& plan = *pipeline.last_plan();
    board::BoardSim sim;
    EXPECT_TRUE(sim.verify_trio_solution(game.board, plan.shapes, plan.solution));
    EXPECT_TRUE(pipeline.last_report().extra.at("thread_fallback").get<bool>());
    // The error is logged even though the deal succeeds in the end: the fallback hides the failure
    // from the player's tray, not from the log.
    const auto error = std::find_if(records.begin(), records.end(), [](const LoggedRecord& r) {
      return r.kind == KIND_WORKER_ERROR;
    });
    ASSERT_NE(error, records.end());
    EXPECT_EQ(error->message, ERROR_NO_RECORD);
    // The thrown text travels with the record where there is one.
    EXPECT_EQ(error->data.value("exception", std::string("none")),
              standard ? "dealer fault" : "none");
  }
}

TEST_F(DealPipelineTest, FailingFallbackEndsWithoutATrioAndChangesNothing) {
  for (const bool standard : {true, false}) {
    DealPipelineConfig c =
        config([standard] { return std::make_unique<ThrowingDealer>(standard); });
    // The main-thread dealer throws as well, so no further dealer is left to produce a trio.
    c.main_dealer = [standard] { return std::make_unique<ThrowingDealer>(standard); };
    DealPipeline pipeline(game, c);
    const std::uint64_t rng_state = game.rng.get_state();
    EXPECT_TRUE(deal(pipeline).empty());
    // Each pass builds its own pipeline, so a plan found here could only come from the failed
    // deal.
    EXPECT_FALSE(pipeline.last_plan().has_value());
    EXPECT_EQ(game.rng.get_state(), rng_state);
    EXPECT_TRUE(game.memory.empty());
  }
}

TEST_F(DealPipelineTest, ThreadStartFailureRunsTheJobOnTheMainThread) {
  // Set before the request, so that its worker thread cannot start, and lifted right after it so
  // that later tests get their threads back.
  engine::testing::force_thread_start_failure(true);
  DealPipeline pipeline(game, config());
  std::optional<std::vector<board::Shape>> trio;
  pipeline.generate_solvable_trio([&](std::vector<board::Shape> shapes) { trio = shapes; });
  engine::testing::force_thread_start_failure(false);
  ASSERT_TRUE(trio.has_value());  // completed before the call returned
  EXPECT_EQ(trio->size(), 3u);
  const auto& extra = pipeline.last_report().extra;
  // Both flags are set: the job ran on the main thread, and it did so as a fallback.
  EXPECT_TRUE(extra.at("worker_is_main_thread").get<bool>());
  EXPECT_TRUE(extra.at("thread_fallback").get<bool>());
}

TEST_F(DealPipelineTest, RecordedReplayInputsRedealTheSameTrio) {
  // A filled memory and nonzero counters make the replay depend on more than the board; a field
  // missing from the record could then change the trio.
  game.memory.created = true;
  game.memory.phase = "build";
  game.memory.history = {3, 7, 8};
  game.board = 0x8100000000000081ULL;
  game.moves = 12;
  game.combo = 2;
  game.gap = 1;
  DealPipeline pipeline(game, config());
  const BoardMask board = game.board;
  deal(pipeline);
  // Copied, so that the comparison does not depend on what the pipeline holds later.
  const dealers::TrioPlan plan = *pipeline.last_plan();
  const std::uint64_t rng_after = game.rng.get_state();
  const GenerationRecord record = pipeline.record_generation_offer();
  const engine::Json& replay = record.report.at("replay");

  // Built from the record rather than from the game, whose memory and generator have already moved
  // on with the adopted deal.
  DealPayload payload = pipeline.puzzle_payload(
      record.board, replay.at("moves").get<int>(), replay.at("combo").get<int>(),
      replay.at("combo_gap").get<int>(), natural_state_from_json(replay.at("state_before")));
  // puzzle_payload takes no generator state, so it is set by hand. The record holds it as decimal
  // text, which keeps all 64 bits.
  payload.rng_state = std::stoull(replay.at("rng_state_before").get<std::string>());
  ASSERT_EQ(payload.board, board);
  // The first call returns the factory, the second makes the dealer.
  const auto dealer = default_worker_dealer()();
  const dealers::DealResult again = run_puzzle_job(payload, *dealer, false);
  ASSERT_TRUE(again.plan.has_value());
  EXPECT_EQ(again.plan->ids, plan.ids);
  EXPECT_EQ(again.plan->solution, plan.solution);
  EXPECT_EQ(again.plan->display_order, plan.display_order);
  // The end state must match as well, or the next deal would part from the recorded game even
  // after an equal trio.
  EXPECT_EQ(again.rng_after, rng_after);
}

TEST_F(DealPipelineTest, DealThatEndsInANewRoundIsDropped) {
  // Shared with the gate dealer on the worker thread, hence atomic and held by a shared pointer.
  auto open = std::make_shared<std::atomic<bool>>(false);
  DealPipeline pipeline(game,
                        config([open] { return std::make_unique<testing::GateDealer>(open); }));
  const NaturalState memory = game.memory;
  const std::uint64_t rng_state = game.rng.get_state();
  std::optional<std::vector<board::Shape>> trio;
  pipeline.generate_solvable_trio([&](std::vector<board::Shape> shapes) { trio = shapes; });
  pipeline.begin_round();
  // Opened only after begin_round, so the deal cannot finish in the old round, however fast the
  // worker is.
  open->store(true);
  ASSERT_TRUE(testing::pump(pipeline, [&] { return trio.has_value(); }));
  EXPECT_TRUE(trio->empty());
  EXPECT_EQ(game.memory, memory);
  EXPECT_EQ(game.rng.get_state(), rng_state);
}

TEST_F(DealPipelineTest, ShutdownCancelsAndJoinsARunningDeal) {
  auto open = std::make_shared<std::atomic<bool>>(false);
  DealPipeline pipeline(game,
                        config([open] { return std::make_unique<testing::GateDealer>(open); }));
  bool called = false;
  pipeline.generate_solvable_trio([&](std::vector<board::Shape>) { called = true; });
  EXPECT_EQ(pipeline.jobs().alive(), 1u);
  pipeline.shutdown();  // the gate never opens: only the cancel ends the deal
  EXPECT_EQ(pipeline.jobs().alive(), 0u);
  // A deal that shutdown cuts short is not answered at all, unlike one dropped by a new round,
  // which gets an empty trio.
  EXPECT_FALSE(called);
  // A request made after shutdown must not bring a trio.
  pipeline.generate_solvable_trio(
      [&](std::vector<board::Shape> shapes) { EXPECT_TRUE(shapes.empty()); });
}

}  // namespace
}  // namespace dealing
