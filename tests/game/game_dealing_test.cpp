// The game node on the real dealing pipeline: whole rounds dealt on worker threads, the
// speculative next trio for the last tray piece, refills served from the offer cache, and
// every job joined before the diagnostics leave.

#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include "board/board_sim.hpp"
#include "dealing/deal_pipeline.hpp"
#include "dealing/offer_key.hpp"
#include "diagnostics/run_diagnostics.hpp"
#include "game/game_director.hpp"
#include "game/piece_control.hpp"
#include "game_harness.hpp"

namespace game::testing {
namespace {

// Frames until `done` holds, giving the workers a moment between frames; bounded by wall time
// only, so a slow machine (or a sanitizer) takes longer but reaches the same state.
bool wait_for(GameHarness& h, const std::function<bool()>& done, double seconds = 60.0) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    h.frames(1);
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

bool start_round(GameHarness& h) {
  h.game()._request_start();
  return wait_for(h, [&] { return h.game().shell_mode() == "play"; });
}

int live_pieces(const Game& g) {
  int count = 0;
  for (int slot = 0; slot < 3; ++slot) count += g.tray_piece(slot) != nullptr ? 1 : 0;
  return count;
}

// Picks up the piece, holds it over its target until `release_when` holds, then drops it and
// waits until the drop, and any refill it asked for, is over.
void drop_with_hover(GameHarness& h, Move move, const std::function<bool()>& release_when) {
  const engine::Vector2 press = h.slot_point(move.slot);
  const engine::Vector2 release = h.release_point(move.slot, press, move.target, Pointer::Mouse);
  h.mouse_button(press, true);
  h.frames(1);
  h.mouse_move(release);
  h.frames(1);
  ASSERT_TRUE(wait_for(h, release_when));
  h.mouse_button(release, false);
  h.frames(1);
  Game& g = h.game();
  ASSERT_TRUE(wait_for(h, [&] {
    return !g.is_placement_animating() && !g.diagnostic_game_state().generating_pieces;
  }));
  h.frames(1);  // the frame's end starts a preparation asked for at the drop
}

void drop(GameHarness& h, Move move) {
  drop_with_hover(h, move, [] { return true; });
}

// The tray holds the last adopted plan's shapes in its display order, and the plan's witness
// places them all on the board the trio was dealt for.
void expect_verified_trio(const Game& g) {
  const dealing::DealPipeline* pipeline = g.deal_pipeline();
  ASSERT_NE(pipeline, nullptr);
  ASSERT_TRUE(pipeline->last_plan().has_value());
  const dealers::TrioPlan& plan = *pipeline->last_plan();
  ASSERT_EQ(g.tray_shapes().size(), 3u);
  for (int slot = 0; slot < 3; ++slot) {
    EXPECT_EQ(g.tray_shapes()[std::size_t(slot)],
              plan.shapes[std::size_t(plan.display_order[std::size_t(slot)])]);
  }
  board::BoardMask mask = g.board_mask();
  for (int i = 0; i < 3; ++i) {
    const board::ShapeData data = board::compute_shape_data(plan.shapes[std::size_t(i)]);
    ASSERT_TRUE(board::sim_can_place(mask, data, plan.solution[std::size_t(i)])) << "step " << i;
    mask = board::sim_place_and_clear(mask, data, plan.solution[std::size_t(i)]).board;
  }
  EXPECT_EQ(mask, plan.final_mask);
  const auto& extra = pipeline->last_report().extra;
  EXPECT_FALSE(extra.value("thread_fallback", false));
  EXPECT_TRUE(extra.contains("deal_ms"));
  EXPECT_TRUE(extra.contains("cache_hit"));
}

// Counts the deals the pipeline starts; each runs the dealer the pipeline would have run.
std::shared_ptr<std::atomic<int>> count_deals(Game& g) {
  auto deals = std::make_shared<std::atomic<int>>(0);
  const dealing::DealerFactory real = dealing::default_worker_dealer();
  g.set_worker_dealer([deals, real] {
    ++*deals;
    return real();
  });
  return deals;
}

TEST(GameDealing, EveryTrioOfARoundComesFromThePipelineAndVerifies) {
  TempFolder folder;
  GameHarness h(folder.path());
  Game& g = h.game();
  ASSERT_TRUE(start_round(h));
  expect_verified_trio(g);
  EXPECT_FALSE(g.natural_state().empty());  // the first deal created the dealer memory
  std::size_t deals = g.deal_pipeline()->generation_history().size();
  EXPECT_EQ(deals, 1u);
  int refills = 0;
  for (int move = 0; move < 24 && !g.is_game_over(); ++move) {
    const std::optional<Move> next = first_fit(g);
    ASSERT_TRUE(next.has_value());
    drop(h, *next);
    if (g.is_game_over()) break;
    if (live_pieces(g) == 3) {
      ++refills;
      expect_verified_trio(g);
      EXPECT_EQ(g.deal_pipeline()->generation_history().size(), ++deals);
    }
  }
  EXPECT_GE(refills, 2);
  EXPECT_LE(g.deal_pipeline()->jobs().alive(), 2u);
}

// The director is installed behind its notes and sees every placement, but play deals through
// the pipeline: its clean-up credit never moves and it deals nothing.
TEST(GameDealing, TheDirectorFollowsThePlacementsInThePipelinesMode) {
  TempFolder folder;
  GameHarness h(folder.path());
  Game& g = h.game();
  const auto* director = dynamic_cast<const GameDirector*>(&g.components().director.get());
  ASSERT_NE(director, nullptr);
  ASSERT_TRUE(start_round(h));
  int clears = 0;
  for (int move = 0; move < 18 && !g.is_game_over(); ++move) {
    const std::optional<Move> next = first_fit(g);
    ASSERT_TRUE(next.has_value());
    const int cells = int(g.tray_piece(next->slot)->shape().size());
    const int before = std::popcount(g.board_mask());
    drop(h, *next);
    clears += std::popcount(g.board_mask()) < before + cells ? 1 : 0;
  }
  EXPECT_GT(clears, 0);
  const director::DirectorState& state = director->director().state();
  const director::DirectorState fresh;
  EXPECT_EQ(state.cleanup_credit, fresh.cleanup_credit);
  EXPECT_EQ(state.cleanup_chain, fresh.cleanup_chain);
  EXPECT_EQ(state.cleanup_last_clear_move, fresh.cleanup_last_clear_move);
  EXPECT_FALSE(state.director_last_plan.has_value());
  EXPECT_FALSE(g.deal_pipeline()->generation_history().empty());
}

TEST(GameDealing, OnlyTheSecondToLastDropAsksForTheNextTrio) {
  TempFolder folder;
  GameHarness h(folder.path());
  Game& g = h.game();
  const auto deals = count_deals(g);
  ASSERT_TRUE(start_round(h));
  ASSERT_EQ(deals->load(), 1);  // the round's first trio
  dealing::DealPipeline& pipeline = *g.deal_pipeline();

  // Two pieces left: nothing is prepared.
  drop(h, *first_fit(g));
  EXPECT_EQ(deals->load(), 1);
  EXPECT_TRUE(pipeline.offer_latest_key().empty());
  EXPECT_EQ(pipeline.jobs().speculative_alive(), 0u);

  // One piece left: exactly one request, for it at its first legal origin.
  drop(h, *first_fit(g));
  ASSERT_EQ(live_pieces(g), 1);
  EXPECT_EQ(deals->load(), 2);
  EXPECT_FALSE(pipeline.waiting_key().has_value());
  const std::optional<board::Shape> last = [&]() -> std::optional<board::Shape> {
    for (int slot = 0; slot < 3; ++slot) {
      if (g.tray_piece(slot) != nullptr) return g.tray_piece(slot)->shape();
    }
    return std::nullopt;
  }();
  ASSERT_TRUE(last.has_value());
  const board::ShapeData data = board::compute_shape_data(*last);
  const board::OriginProbe probe = board::sim_first_legal_origin(g.board_mask(), data);
  ASSERT_TRUE(probe.found);
  const board::SimPlacement move = board::sim_place_and_clear(g.board_mask(), data, probe.origin);
  const dealing::PredictedCounters next =
      dealing::predict_counters(g.combo_level(), g.moves_without_clear(), move.cleared_lines);
  EXPECT_EQ(pipeline.offer_latest_key(),
            dealing::offer_key(dealing::FlowFlags{}, pipeline.offer_epoch(), move.board,
                               g.director_moves() + 1, next.combo, next.drought));
  ASSERT_TRUE(wait_for(h, [&] { return !pipeline.offer_running(); }));
  EXPECT_EQ(pipeline.cache_size(), 1u);
  h.frames(10);
  EXPECT_EQ(deals->load(), 2);
}

TEST(GameDealing, RefillsAfterAThinkTimeAreServedFromTheOfferCache) {
  TempFolder folder;
  GameHarness h(folder.path());
  Game& g = h.game();
  const auto deals = count_deals(g);
  ASSERT_TRUE(start_round(h));
  dealing::DealPipeline& pipeline = *g.deal_pipeline();
  int refills = 0;
  for (int move = 0; move < 9 && !g.is_game_over(); ++move) {
    const std::optional<Move> next = first_fit(g);
    ASSERT_TRUE(next.has_value());
    const bool last_piece = live_pieces(g) == 1;
    // The last piece is held over its target until the trio for that drop is prepared.
    // Ready means stored in the cache, not merely finished on the worker: the result reaches
    // the cache through the main-thread queue a frame later.
    drop_with_hover(h, *next, [&] {
      return !last_piece || (pipeline.cache_size() > 0 && !pipeline.offer_running());
    });
    if (!last_piece || g.is_game_over()) continue;
    ++refills;
    EXPECT_EQ(g.offer_prefetched_count(), refills);
    EXPECT_EQ(g.offer_last_wait_frames(), 0);
    EXPECT_TRUE(pipeline.last_report().extra.value("cache_hit", false));
    EXPECT_TRUE(pipeline.last_report().extra.value("prefetched", false));
    EXPECT_EQ(pipeline.cache_size(), 0u);  // a hit empties the cache
    expect_verified_trio(g);
  }
  EXPECT_GE(refills, 2);
  EXPECT_EQ(g.offer_fallback_count(), 0);
  // One direct deal for the round's start; every other deal was a prepared one.
  EXPECT_GE(deals->load(), 1 + refills);
}

// Holds its deal until it is cancelled.
class HoldingDealer : public dealers::Dealer {
 public:
  HoldingDealer(std::shared_ptr<std::atomic<bool>> started,
                std::shared_ptr<std::atomic<bool>> returned)
      : started_(std::move(started)), returned_(std::move(returned)) {}
  void configure(dealing::DealerSource& source, const dealing::NaturalState&) override {
    source_ = &source;
  }
  dealers::DealResult generate(board::BoardMask, int, int) override {
    started_->store(true);
    while (!source_->cancelled()) {
      source_->_generator_checkpoint();
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    dealers::DealResult result;
    result.report.kind = dealers::ReportKind::Cancelled;
    returned_->store(true);
    return result;
  }

 private:
  std::shared_ptr<std::atomic<bool>> started_;
  std::shared_ptr<std::atomic<bool>> returned_;
  dealing::DealerSource* source_ = nullptr;
};

TEST(GameDealing, ARoundStartedWhileARefillWaitsDealsItsOwnTrio) {
  TempFolder folder;
  GameHarness h(folder.path());
  Game& g = h.game();
  ASSERT_TRUE(start_round(h));
  auto started = std::make_shared<std::atomic<bool>>(false);
  auto returned = std::make_shared<std::atomic<bool>>(false);
  g.set_worker_dealer(
      [started, returned] { return std::make_unique<HoldingDealer>(started, returned); });
  // The last drop's refill waits for a preparation that never ends.
  for (int i = 0; i < 3; ++i) {
    const std::optional<Move> next = first_fit(g);
    ASSERT_TRUE(next.has_value());
    const engine::Vector2 press = h.slot_point(next->slot);
    const engine::Vector2 release =
        h.release_point(next->slot, press, next->target, Pointer::Mouse);
    h.mouse_button(press, true);
    h.frames(1);
    h.mouse_move(release);
    h.frames(1);
    h.mouse_button(release, false);
    h.frames(1);
    ASSERT_TRUE(wait_for(h, [&] { return !g.is_placement_animating(); }));
    h.frames(2);
  }
  ASSERT_TRUE(g.diagnostic_game_state().generating_pieces);
  ASSERT_EQ(live_pieces(g), 0);

  g.set_worker_dealer({});
  const int epoch = g.offer_epoch();
  g._request_start();
  ASSERT_TRUE(
      wait_for(h, [&] { return g.offer_epoch() == epoch + 1 && g.shell_mode() == "play"; }));
  EXPECT_EQ(live_pieces(g), 3);
  expect_verified_trio(g);
  EXPECT_FALSE(g.diagnostic_game_state().generating_pieces);
}

// The real dealer, slowed down by a fixed wait before each deal.
class SlowDealer : public dealers::Dealer {
 public:
  explicit SlowDealer(std::chrono::milliseconds wait)
      : real_(dealing::default_worker_dealer()()), wait_(wait) {}
  void configure(dealing::DealerSource& source, const dealing::NaturalState& state) override {
    real_->configure(source, state);
  }
  dealers::DealResult generate(board::BoardMask mask, int moves, int combo) override {
    std::this_thread::sleep_for(wait_);
    return real_->generate(mask, moves, combo);
  }

 private:
  std::unique_ptr<dealers::Dealer> real_;
  std::chrono::milliseconds wait_;
};

// A fixed-step round played frame by frame, never waiting on the clock: the frame each trio
// came on, what it holds and whether it was prepared ahead.
std::vector<std::string> fixed_step_round(std::chrono::milliseconds deal_wait) {
  TempFolder folder;
  GameHarness h(folder.path(), {720, 1280}, {}, {},
                [](engine::LaunchSettings& launch) { launch.fixed_step = true; });
  Game& g = h.game();
  g.set_worker_dealer([deal_wait] { return std::make_unique<SlowDealer>(deal_wait); });
  std::vector<std::string> seen;
  const auto note = [&] {
    std::string line = std::to_string(h.tree().get_frame_count()) + " prefetched " +
                       std::to_string(g.offer_prefetched_count()) + ":";
    for (const board::Shape& shape : g.tray_shapes())
      for (const board::Cell& cell : shape) line += " " + std::to_string(cell.x * 8 + cell.y);
    seen.push_back(line);
  };
  g._request_start();
  EXPECT_TRUE(h.frames_until([&] { return g.shell_mode() == "play"; }, 60));
  note();
  for (int move = 0; move < 7 && !g.is_game_over(); ++move) {
    const std::optional<Move> next = first_fit(g);
    if (!next) break;
    const engine::Vector2 press = h.slot_point(next->slot);
    h.mouse_button(press, true);
    h.frames(1);
    const engine::Vector2 release = h.release_point(next->slot, press, next->target, Pointer::Mouse);
    h.mouse_move(release);
    h.frames(2);
    h.mouse_button(release, false);
    h.frames(40);
    note();
  }
  return seen;
}

TEST(GameDealing, AFixedStepRoundRepeatsFrameForFrameHoweverLongItsWorkersTake) {
  const std::vector<std::string> quick = fixed_step_round(std::chrono::milliseconds(0));
  ASSERT_GE(quick.size(), 7u);
  EXPECT_EQ(fixed_step_round(std::chrono::milliseconds(60)), quick);
}

TEST(GameDealing, LeavingTheTreeJoinsEveryJobBeforeTheDiagnosticsLeave) {
  TempFolder folder;
  GameHarness h(folder.path());
  Game& g = h.game();
  ASSERT_TRUE(start_round(h));
  auto started = std::make_shared<std::atomic<bool>>(false);
  auto returned = std::make_shared<std::atomic<bool>>(false);
  g.set_worker_dealer(
      [started, returned] { return std::make_unique<HoldingDealer>(started, returned); });
  drop(h, *first_fit(g));
  drop(h, *first_fit(g));
  ASSERT_TRUE(wait_for(h, [&] { return started->load(); }));
  const dealing::DealPipeline& pipeline = *g.deal_pipeline();
  ASSERT_EQ(pipeline.jobs().speculative_alive(), 1u);

  engine::Node* diagnostics = g.find_child(diagnostics::kDiagnosticsNodeName, false);
  ASSERT_NE(diagnostics, nullptr);
  bool checked = false;
  diagnostics->tree_exiting.connect([&] {
    checked = true;
    EXPECT_TRUE(pipeline.is_shutdown());
    EXPECT_EQ(pipeline.jobs().alive(), 0u);
    EXPECT_TRUE(returned->load());  // cancelled and joined, not left running
  });
  h.close();
  EXPECT_TRUE(checked);
}

}  // namespace
}  // namespace game::testing
