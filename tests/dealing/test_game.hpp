#pragma once
// A stand-in for the game: the live board, counters, memory, generator and tray that the
// pipeline reads, plus dealers whose timing and faults the tests control.

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

#include "dealing/deal_game.hpp"
#include "dealing/deal_pipeline.hpp"
#include "exhaustive_test_dealer.hpp"
#include "engine/core/thread.hpp"

namespace dealing::testing {

class TestGame : public DealGame {
 public:
  TestGame() { rng.seed(1234); }

  BoardMask board_mask() const override { return board; }
  int director_moves() const override { return moves; }
  int combo_level() const override { return combo; }
  int moves_without_clear() const override { return gap; }
  NaturalState& natural_state() override { return memory; }
  engine::Rng& generator_rng() override { return rng; }
  const FlowFlags& flow_flags() const override { return flags; }
  bool in_play() const override { return playing; }
  int tray_piece_count() const override { return tray_count; }
  std::optional<board::Shape> last_tray_shape() const override { return last_shape; }
  void clear_starter_plan() override { starter_plan_pending = false; }

  BoardMask board = 0;
  int moves = 0;
  int combo = 0;
  int gap = 0;
  NaturalState memory;
  engine::Rng rng;
  FlowFlags flags;
  bool playing = true;
  int tray_count = 3;
  std::optional<board::Shape> last_shape;
  bool starter_plan_pending = false;
};

// Holds its deal at the checkpoints until released or cancelled.
class GateDealer : public dealers::Dealer {
 public:
  explicit GateDealer(std::shared_ptr<std::atomic<bool>> open) : open_(std::move(open)) {}
  void configure(DealerSource& source, const NaturalState& state) override {
    source_ = &source;
    inner_.configure(source, state);
  }
  dealers::DealResult generate(BoardMask mask, int moves, int combo) override {
    while (!open_->load()) {
      source_->_generator_checkpoint();
      if (source_->cancelled()) {
        dealers::DealResult cancelled;
        cancelled.report.kind = dealers::ReportKind::Cancelled;
        return cancelled;
      }
      engine::thread_sleep_us(100);
    }
    return inner_.generate(mask, moves, combo);
  }

 private:
  std::shared_ptr<std::atomic<bool>> open_;
  DealerSource* source_ = nullptr;
  ExhaustiveTestDealer inner_;
};

// Deals at once, then holds the finished deal until released, whatever stop requests come
// meanwhile: a job whose cancel came too late to matter. `dealt` is set once the deal is made.
class StubbornGateDealer : public ExhaustiveTestDealer {
 public:
  StubbornGateDealer(std::shared_ptr<std::atomic<bool>> open,
                     std::shared_ptr<std::atomic<bool>> dealt)
      : open_(std::move(open)), dealt_(std::move(dealt)) {}
  dealers::DealResult generate(BoardMask mask, int moves, int combo) override {
    dealers::DealResult result = ExhaustiveTestDealer::generate(mask, moves, combo);
    dealt_->store(true);
    while (!open_->load()) engine::thread_sleep_us(100);
    return result;
  }

 private:
  std::shared_ptr<std::atomic<bool>> open_;
  std::shared_ptr<std::atomic<bool>> dealt_;
};

// Deals a plan whose witness does not fit: the first step lands on an occupied cell.
class BrokenWitnessDealer : public ExhaustiveTestDealer {
 public:
  dealers::DealResult generate(BoardMask mask, int moves, int combo) override {
    dealers::DealResult result = ExhaustiveTestDealer::generate(mask, moves, combo);
    if (result.plan) result.plan->solution[0] = {-1, 0};
    return result;
  }
};

// Runs frames until `done` holds; gives the workers a moment between frames.
template <typename Done>
bool pump(DealPipeline& pipeline, Done done, int frames = 20000) {
  for (int i = 0; i < frames; ++i) {
    if (done()) return true;
    engine::MainThreadQueue::instance().flush();
    pipeline.process_frame();
    pipeline.end_frame();
    engine::thread_sleep_us(50);
  }
  return done();
}

}  // namespace dealing::testing
