// The pipeline under a scripted storm on real worker threads: speculative requests and drag
// targets changing every few frames, direct deals, taken offers, moves, round restarts and
// progress resets, with workers that nap, fail their witness or throw, and fallbacks that run in
// slices. Its promises must hold on every frame, and every trio that reaches the tray must
// replay on the board it went to. Run under ThreadSanitizer with the other "threads" tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

#include "board/board_sim.hpp"
#include "board/shape_catalog.hpp"
#include "dealing/deal_pipeline.hpp"
#include "dealing/offer_key.hpp"
#include "test_game.hpp"

namespace dealing {
namespace {

// Passes its checkpoints for a few hundred microseconds of real time before it deals, so
// cancels, restarts and fallback slices land while it works.
class NappingDealer : public ExhaustiveTestDealer {
 public:
  explicit NappingDealer(int naps) : naps_(naps) {}
  void configure(DealerSource& source, const NaturalState& state) override {
    source_ = &source;
    ExhaustiveTestDealer::configure(source, state);
  }
  dealers::DealResult generate(BoardMask mask, int moves, int combo) override {
    for (int i = 0; i < naps_; ++i) {
      source_->_generator_checkpoint();
      if (source_->cancelled()) {
        dealers::DealResult cancelled;
        cancelled.report.kind = dealers::ReportKind::Cancelled;
        return cancelled;
      }
      engine::thread_sleep_us(100);
    }
    return ExhaustiveTestDealer::generate(mask, moves, combo);
  }

 private:
  int naps_;
  DealerSource* source_ = nullptr;
};

class NonStandardThrowDealer : public ExhaustiveTestDealer {
 public:
  dealers::DealResult generate(BoardMask, int, int) override { throw 7; }
};

constexpr int kFrames = 10000;
constexpr BoardMask kStartBoards[] = {0, 0x00000000000000FEULL, 0x8100000000000081ULL,
                                      0x000000183C7EFFFFULL, 0x0F0F0F0F00000000ULL};

const board::Shape& shape_of(int id) {
  return board::default_shape_catalog().shape(id);
}

TEST(DealPipelineStressTest, PromisesHoldThroughTenThousandFramesOfRequestsCancelsAndRestarts) {
  testing::TestGame game;
  game.tray_count = 1;
  engine::Rng script;
  script.seed(60);

  DealPipelineConfig config;
  // Every fourth direct deal's worker throws, so the storm always reaches the fallback road
  // (a direct deal whose worker fails falls back to the main thread), whatever the timing.
  bool next_worker_throws = false;
  // Dealers are made on the main thread, so the script's generator may choose them.
  config.worker_dealer = [&script, &next_worker_throws]() -> std::unique_ptr<dealers::Dealer> {
    if (std::exchange(next_worker_throws, false)) return std::make_unique<NonStandardThrowDealer>();
    const auto roll = script.randi_range(0, 99);
    if (roll < 50) return std::make_unique<ExhaustiveTestDealer>();
    if (roll < 70) return std::make_unique<NappingDealer>(int(script.randi_range(1, 4)));
    if (roll < 85) return std::make_unique<testing::BrokenWitnessDealer>();
    return std::make_unique<NonStandardThrowDealer>();
  };
  // 3.5 to 6 ms of napping: every fallback gives frames back in between.
  config.main_dealer = [&script] {
    return std::make_unique<NappingDealer>(int(script.randi_range(35, 60)));
  };
  int errors_logged = 0;
  config.log = [&errors_logged](std::string_view kind, std::string_view, const engine::Json&) {
    errors_logged += kind == KIND_WORKER_ERROR ? 1 : 0;
  };
  DealPipeline pipeline(game, config);

  const std::array<int, 4> shape_ids = {0, 3, 7, 22};
  game.last_shape = shape_of(shape_ids[0]);
  std::optional<board::Origin> hovered;  // the last piece's latest target
  bool direct_pending = false;
  int direct_epoch = 0;
  int direct_calls = 0, direct_requests = 0, direct_trios = 0, offers_adopted = 0, restarts = 0;
  int fallbacks_seen = 0;
  board::BoardSim sim;

  const auto adopted_trio_replays = [&](const std::vector<board::Shape>& trio) {
    ASSERT_EQ(trio.size(), 3u);
    const dealers::TrioPlan& plan = *pipeline.last_plan();
    EXPECT_TRUE(sim.verify_trio_solution(game.board, plan.shapes, plan.solution));
    for (int slot = 0; slot < 3; ++slot) {
      EXPECT_EQ(trio[std::size_t(slot)], plan.shapes[std::size_t(plan.display_order[slot])]);
    }
  };

  // The tray filler's first try after the last piece: an offer prepared for this very state.
  const auto take_offer = [&] {
    std::optional<PreparedOffer> hit = pipeline.take_prepared_offer();
    if (!hit) return false;
    const std::vector<board::Shape> trio = pipeline.puzzle_apply(hit->puzzle_result);
    if (!trio.empty()) {
      adopted_trio_replays(trio);
      ++offers_adopted;
    }
    return true;
  };
  // Set while the emptied tray waits, as the tray filler does, for the preparation of the state
  // the last move left.
  bool refilling = false;

  for (int frame = 0; frame < kFrames; ++frame) {
    engine::MainThreadQueue::instance().flush();
    pipeline.process_frame();
    fallbacks_seen += pipeline.fallback_running() ? 1 : 0;

    const board::ShapeData data = board::compute_shape_data(*game.last_shape);
    const board::OriginList legal = board::sim_legal_origins(game.board, data);
    const auto pick = [&] { return legal[int(script.randi_range(0, legal.size() - 1))]; };
    const auto roll = refilling ? -1 : script.randi_range(0, 99);
    if (refilling) {
      if (take_offer() || !pipeline.refill_should_wait()) {
        refilling = false;
        game.tray_count = 1;
      }
    } else if (roll < 30) {
      if (!legal.empty()) {
        hovered = pick();
        pipeline.request_offer_preview(*game.last_shape, *hovered);
      }
    } else if (roll < 45) {
      std::optional<board::Origin> target;
      if (!legal.empty() && script.randf() < 0.8) target = pick();
      pipeline.note_drag_target(*game.last_shape, target);
      if (target) hovered = target;
    } else if (roll < 52) {
      if (!direct_pending) {
        // The tray is empty while its new trio is dealt.
        direct_pending = true;
        game.tray_count = 0;
        direct_epoch = pipeline.offer_epoch();
        ++direct_requests;
        next_worker_throws = direct_requests % 4 == 0;
        pipeline.generate_solvable_trio([&](std::vector<board::Shape> trio) {
          ++direct_calls;
          direct_pending = false;
          game.tray_count = 1;
          if (trio.empty()) return;
          EXPECT_EQ(pipeline.offer_epoch(), direct_epoch);  // a stale deal is never adopted
          adopted_trio_replays(trio);
          ++direct_trios;
          // A fallback quick enough to finish within the frame it started in is never seen
          // running; its trio says where it came from.
          if (pipeline.last_report().extra.value("thread_fallback", false)) ++fallbacks_seen;
        });
        next_worker_throws = false;  // a deal answered without a worker leaves it unused
      }
    } else if (roll < 56) {
      take_offer();
    } else if (roll < 57) {
      // A new round: a start board, its draw from the dealing generator, a fresh memory.
      (script.randf() < 0.7 ? pipeline.begin_round() : pipeline.progress_reset());
      ++restarts;
      game.board = kStartBoards[script.randi_range(0, std::size(kStartBoards) - 1)];
      game.moves = game.combo = game.gap = 0;
      game.memory = NaturalState{};
      game.rng.randi();
    } else if (roll < 75) {
      // The last piece is played (never while a direct deal fills the empty tray).
      if (!direct_pending && !legal.empty()) {
        // Mostly dropped where it was last held, as a player does.
        const bool held = hovered && board::sim_can_place(game.board, data, *hovered);
        const board::Origin origin = held && script.randf() < 0.8 ? *hovered : pick();
        const BoardMask before = game.board;
        const BoardMask placed = before | (data.base_mask << board::cell_index(origin.x, origin.y));
        const board::SimPlacement move = board::sim_place_and_clear(before, data, origin);
        const PredictedCounters next = predict_counters(game.combo, game.gap, move.cleared_lines);
        game.board = move.board;
        ++game.moves;
        game.combo = next.combo;
        game.gap = next.drought;
        game.memory =
            note_result(game.memory, game.moves, game.combo, move.cleared_lines, game.board);
        pipeline.puzzle_after_drop(before, placed, move.board, move.cleared_lines);
        refilling = !take_offer() && pipeline.refill_should_wait();
        if (refilling) game.tray_count = 0;
      }
      game.last_shape = shape_of(shape_ids[script.randi_range(0, 3)]);
      hovered.reset();
    } else if (roll < 77 && !direct_pending) {
      game.tray_count = int(script.randi_range(1, 3));
    } else if (roll < 80 && !direct_pending) {
      game.tray_count = 1;
    }
    pipeline.end_frame();

    // The promises of every frame.
    ASSERT_LE(pipeline.jobs().alive(), 2u) << frame;
    ASSERT_LE(pipeline.jobs().speculative_alive(), 1u) << frame;
    ASSERT_LE(pipeline.cache_size(), OFFER_CACHE_LIMIT) << frame;
    const std::vector<std::string> keys = pipeline.cached_keys();
    ASSERT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), keys.size()) << frame;
    if (!pipeline.offer_running()) {
      ASSERT_FALSE(pipeline.waiting_key().has_value()) << frame;
    }
    if (frame % 4 == 0) engine::thread_sleep_us(50);
  }

  pipeline.shutdown();
  EXPECT_EQ(pipeline.jobs().alive(), 0u);
  EXPECT_FALSE(pipeline.fallback_running());
  // Every direct request got exactly one answer, but a deal that shutdown cut short.
  EXPECT_EQ(direct_calls, direct_requests - (direct_pending ? 1 : 0));
  EXPECT_EQ(errors_logged, pipeline.worker_error_count());
  // The storm reached every road.
  EXPECT_GT(direct_trios, 0);
  EXPECT_GT(offers_adopted, 0);
  EXPECT_GT(restarts, 0);
  EXPECT_GT(fallbacks_seen, 0);
  EXPECT_GT(pipeline.worker_error_count(), 0);
}

}  // namespace
}  // namespace dealing
