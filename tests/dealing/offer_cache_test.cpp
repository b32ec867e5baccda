// The speculative next trio: when requests are made, which of them are dealt, and how the
// cache keeps and hands out offers.
#include <gtest/gtest.h>

#include "board/shape_catalog.hpp"
#include "dealing/deal_pipeline.hpp"
#include "dealing/offer_key.hpp"
#include "test_game.hpp"

namespace dealing {
namespace {

using testing::TestGame;

const board::Shape& shape_of(int id) {
  return board::default_shape_catalog().shape(id);
}

class OfferTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game.board = 0x00000000000000FEULL;  // row 0 but its first cell
    game.last_shape = shape_of(0);       // the single cell
  }

  DealPipelineConfig counting(DealerFactory inner) {
    DealPipelineConfig c;
    c.worker_dealer = [this, inner] {
      ++dealers_made;
      return inner();
    };
    return c;
  }

  static DealerFactory stand_in() {
    return [] { return std::make_unique<ExhaustiveTestDealer>(); };
  }

  // Requests an offer for the single cell at `origin` and lets it finish.
  void prepare(DealPipeline& pipeline, board::Origin origin) {
    pipeline.request_offer_preview(shape_of(0), origin);
    ASSERT_TRUE(testing::pump(pipeline, [&] { return !pipeline.offer_running(); }));
  }

  TestGame game;
  int dealers_made = 0;
};

TEST_F(OfferTest, OnlyTheLastPieceRequestsAnOffer) {
  DealPipeline pipeline(game, counting(stand_in()));
  for (int pieces : {3, 2}) {
    game.tray_count = pieces;
    pipeline.prime_offer_preview();
    pipeline.request_offer_preview(shape_of(0), {0, 3});
    pipeline.end_frame();
    EXPECT_FALSE(pipeline.offer_running());
    EXPECT_EQ(pipeline.jobs().alive(), 0u);
  }
  // After the second-to-last drop: exactly one request, at the first legal origin.
  game.tray_count = 1;
  pipeline.prime_offer_preview();
  pipeline.prime_offer_preview();
  pipeline.end_frame();
  EXPECT_EQ(pipeline.jobs().alive(), 1u);
  EXPECT_FALSE(pipeline.waiting_key().has_value());
  // The single cell's first legal origin is (0, 0): it completes row 0.
  const std::string expected = offer_key(game.flags, 0, 0, 1, 1, 0);
  EXPECT_EQ(pipeline.running_key(), expected);
  EXPECT_EQ(pipeline.offer_latest_key(), expected);
  ASSERT_TRUE(testing::pump(pipeline, [&] { return !pipeline.offer_running(); }));
  EXPECT_EQ(dealers_made, 1);

  // A last piece that fits nowhere requests nothing.
  game.board = ~BoardMask{0};
  pipeline.prime_offer_preview();
  EXPECT_FALSE(pipeline.offer_running());
}

TEST_F(OfferTest, OfThreeRequestsDuringAPreparationOnlyTheNewestIsDealt) {
  auto open = std::make_shared<std::atomic<bool>>(false);
  DealPipeline pipeline(game,
                        counting([open] { return std::make_unique<testing::GateDealer>(open); }));
  game.tray_count = 1;
  pipeline.request_offer_preview(shape_of(0), {0, 2});
  pipeline.end_frame();
  const std::string running = pipeline.running_key();
  for (int y : {3, 4, 5}) pipeline.request_offer_preview(shape_of(0), {0, y});
  const std::string newest = pipeline.offer_latest_key();
  EXPECT_EQ(pipeline.waiting_key(), newest);
  EXPECT_EQ(pipeline.running_key(), running);

  // The running preparation was cancelled; the newest starts once it has ended.
  ASSERT_TRUE(testing::pump(pipeline, [&] { return pipeline.running_key() == newest; }));
  EXPECT_EQ(pipeline.cache_size(), 0u);  // the cancelled deal left nothing
  open->store(true);
  ASSERT_TRUE(testing::pump(pipeline, [&] { return !pipeline.offer_running(); }));
  EXPECT_EQ(dealers_made, 2);
  EXPECT_EQ(pipeline.cache_size(), 1u);
}

// The progress reset while a preparation runs: even a job that ignores its cancel and finishes
// leaves nothing the next refill could take.
TEST_F(OfferTest, AProgressResetWhileAPreparationRunsNeverAdoptsItsTrio) {
  auto open = std::make_shared<std::atomic<bool>>(false);
  auto dealt = std::make_shared<std::atomic<bool>>(false);
  DealPipeline pipeline(game, counting([open, dealt] {
                          return std::make_unique<testing::StubbornGateDealer>(open, dealt);
                        }));
  game.tray_count = 1;
  pipeline.request_offer_preview(shape_of(0), {0, 2});
  pipeline.end_frame();
  ASSERT_TRUE(testing::pump(pipeline, [&] { return dealt->load(); }));
  const int epoch = pipeline.offer_epoch();
  pipeline.progress_reset();
  EXPECT_EQ(pipeline.offer_epoch(), epoch + 1);
  EXPECT_FALSE(pipeline.waiting_key().has_value());
  open->store(true);
  ASSERT_TRUE(testing::pump(pipeline, [&] { return pipeline.jobs().alive() == 0u; }));
  EXPECT_EQ(pipeline.cache_size(), 0u);
  EXPECT_FALSE(pipeline.take_prepared_offer().has_value());
  EXPECT_FALSE(pipeline.offer_running());
}

TEST_F(OfferTest, BackToTheRunningTargetWaitsAgainButIsNeverDealtTwice) {
  auto open = std::make_shared<std::atomic<bool>>(false);
  auto dealt = std::make_shared<std::atomic<bool>>(false);
  DealPipeline pipeline(game, counting([open, dealt] {
                          return std::make_unique<testing::StubbornGateDealer>(open, dealt);
                        }));
  game.tray_count = 1;
  pipeline.request_offer_preview(shape_of(0), {0, 2});
  pipeline.end_frame();
  const std::string running = pipeline.running_key();
  ASSERT_TRUE(testing::pump(pipeline, [&] { return dealt->load(); }));
  pipeline.request_offer_preview(shape_of(0), {0, 3});  // cancels the running job
  // Back at the first target: it waits, since the running job was asked to stop.
  pipeline.request_offer_preview(shape_of(0), {0, 2});
  EXPECT_EQ(pipeline.waiting_key(), running);

  // The running job ignores its cancel and finishes: its offer is cached, once.
  open->store(true);
  ASSERT_TRUE(testing::pump(pipeline, [&] { return !pipeline.offer_running(); }));
  EXPECT_EQ(dealers_made, 1);
  EXPECT_EQ(pipeline.cache_size(), 1u);
}

TEST_F(OfferTest, DraggingRequestsAgainOnlyWhenTheTargetChanges) {
  auto open = std::make_shared<std::atomic<bool>>(false);
  DealPipeline pipeline(game,
                        counting([open] { return std::make_unique<testing::GateDealer>(open); }));
  game.tray_count = 1;
  pipeline.note_drag_target(shape_of(0), board::Origin{0, 2});
  pipeline.end_frame();
  const std::string first = pipeline.running_key();
  pipeline.note_drag_target(shape_of(0), board::Origin{0, 2});  // held still: nothing new
  EXPECT_FALSE(pipeline.waiting_key().has_value());
  pipeline.note_drag_target(shape_of(0), std::nullopt);  // over no legal target
  EXPECT_FALSE(pipeline.waiting_key().has_value());
  pipeline.note_drag_target(shape_of(0), board::Origin{0, 3});
  EXPECT_TRUE(pipeline.waiting_key().has_value());
  EXPECT_NE(*pipeline.waiting_key(), first);
  open->store(true);
  ASSERT_TRUE(testing::pump(pipeline, [&] { return !pipeline.offer_running(); }));
}

TEST_F(OfferTest, CacheKeepsTheFourNewestAndAHitTakesTheOffer) {
  game.board = 0x0100000000000000ULL;  // one block at (0, 7)
  DealPipeline pipeline(game, counting(stand_in()));
  game.tray_count = 1;
  for (int y = 0; y < 5; ++y) prepare(pipeline, {3, y});
  EXPECT_EQ(pipeline.cache_size(), 4u);
  // A request for a cached state starts nothing but still becomes the latest key.
  pipeline.request_offer_preview(shape_of(0), {3, 4});
  EXPECT_FALSE(pipeline.offer_running());

  // The move is really made at (3, 4).
  game.board |= BoardMask{1} << (4 * 8 + 3);
  game.moves = 1;
  const PredictedCounters next = predict_counters(0, 0, 0);
  game.combo = next.combo;
  game.gap = next.drought;
  const auto hit = pipeline.take_prepared_offer();
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(pipeline.cache_size(), 0u);
  EXPECT_EQ(pipeline.puzzle_apply(hit->puzzle_result).size(), 3u);
  EXPECT_FALSE(pipeline.take_prepared_offer().has_value());
}

TEST_F(OfferTest, AnOfferMadeForAnotherGeneratorStateIsNoHit) {
  DealPipeline pipeline(game, counting(stand_in()));
  game.tray_count = 1;
  prepare(pipeline, {0, 3});
  game.board |= BoardMask{1} << 24;
  game.moves = 1;
  game.gap = 1;
  game.rng.randi();  // something drew from the generator meanwhile
  EXPECT_FALSE(pipeline.take_prepared_offer().has_value());
  EXPECT_EQ(pipeline.cache_size(), 1u);
}

TEST_F(OfferTest, APreparationThatEndsInANewRoundCachesNothing) {
  auto open = std::make_shared<std::atomic<bool>>(false);
  DealPipeline pipeline(game,
                        counting([open] { return std::make_unique<testing::GateDealer>(open); }));
  game.tray_count = 1;
  pipeline.request_offer_preview(shape_of(0), {0, 2});
  pipeline.end_frame();
  pipeline.request_offer_preview(shape_of(0), {0, 3});  // waits
  pipeline.begin_round();
  open->store(true);
  ASSERT_TRUE(testing::pump(pipeline, [&] { return !pipeline.offer_running(); }));
  EXPECT_EQ(pipeline.cache_size(), 0u);
  EXPECT_EQ(dealers_made, 1);  // the waiting request of the old round was dropped
}

TEST_F(OfferTest, AFailedPreparationIsCountedAndRecordedButCachesNothing) {
  DealPipelineConfig c = counting([] { return std::make_unique<testing::BrokenWitnessDealer>(); });
  std::vector<std::pair<std::string, engine::Json>> errors;
  c.log = [&errors](std::string_view kind, std::string_view message, const engine::Json& data) {
    if (kind == KIND_WORKER_ERROR) errors.emplace_back(std::string(message), data);
  };
  DealPipeline pipeline(game, c);
  game.tray_count = 1;
  prepare(pipeline, {0, 3});
  EXPECT_EQ(pipeline.cache_size(), 0u);
  EXPECT_EQ(pipeline.worker_error_count(), 1);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].first, ERROR_WITNESS_INVALID);
  EXPECT_TRUE(errors[0].second.at("speculative").get<bool>());
}

TEST(OfferKeyTest, ComboRulePredictions) {
  struct Case {
    int combo, drought, lines, combo_after, drought_after;
  };
  for (const Case& c : {Case{0, 0, 1, 1, 0}, Case{5, 4, 2, 1, 0}, Case{3, 2, 1, 4, 0},
                        Case{2, 3, 0, 0, 4}, Case{2, 1, 0, 2, 2}}) {
    const PredictedCounters next = predict_counters(c.combo, c.drought, c.lines);
    EXPECT_EQ(next.combo, c.combo_after);
    EXPECT_EQ(next.drought, c.drought_after);
  }
  // A board with cell 63 occupied keys as a negative number.
  EXPECT_NE(offer_key(FlowFlags{}, 0, BoardMask{1} << 63, 0, 0, 0).find(":-9223372036854775808:"),
            std::string::npos);
}

}  // namespace
}  // namespace dealing
