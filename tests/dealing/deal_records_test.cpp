// The records after a deal, a drop and a refill, as the diagnostics log receives them.
#include <gtest/gtest.h>

#include "board/shape_catalog.hpp"
#include "dealing/deal_pipeline.hpp"
#include "test_game.hpp"

namespace dealing {
namespace {

// Keeps what the pipeline logs in plain members, so a test can compare the newest kind, message
// and data after each call.
class DealRecordsTest : public ::testing::Test {
 protected:
  DealRecordsTest() : pipeline(game, logging()) {}

  DealPipelineConfig logging() {
    DealPipelineConfig c;
    // The views are copied into owned strings, while last is overwritten on every call and so
    // holds only the newest record's data.
    c.log = [this](std::string_view kind, std::string_view message, const engine::Json& data) {
      kinds.emplace_back(kind);
      messages.emplace_back(message);
      last = data;
    };
    return c;
  }

  testing::TestGame game;
  std::vector<std::string> kinds;
  std::vector<std::string> messages;
  engine::Json last;
  // Declared last, so that game and the vectors the log callback writes to are built before the
  // pipeline and destroyed after it.
  DealPipeline pipeline;
};

TEST_F(DealRecordsTest, GenerationRecordDescribesTheDealtBoard) {
  std::optional<std::vector<board::Shape>> trio;
  // Cell 63 is row 7, column 7. It is also the sign bit, so the mask is logged as the lowest
  // signed 64-bit number.
  game.board = BoardMask{1} << 63;
  pipeline.generate_solvable_trio([&](std::vector<board::Shape> shapes) { trio = shapes; });
  ASSERT_TRUE(testing::pump(pipeline, [&] { return trio.has_value(); }));
  const GenerationRecord record = pipeline.record_generation_offer();
  EXPECT_EQ(kinds.back(), KIND_GENERATION);
  EXPECT_EQ(messages.back(), MESSAGE_GENERATION);
  EXPECT_EQ(last.at("board"), "-9223372036854775808");
  EXPECT_EQ(last.at("board_rows").at(7), ".......#");
  EXPECT_EQ(last.at("board_rows").at(0), "........");
  EXPECT_EQ(last.at("mode"), "Standard 3.02");
  EXPECT_EQ(last.at("witness").size(), 3u);
  // Only the part from the colon on is compared; it matches the serial of the first offer.
  EXPECT_EQ(
      last.at("set_id").get<std::string>().substr(last.at("set_id").get<std::string>().find(':')),
      ":1");
  EXPECT_EQ(pipeline.flow_set_serial(), 1);
  // With the offer above this makes 201 records, yet the history must stop at its limit.
  for (int i = 0; i < 200; ++i) pipeline.record_generation_offer();
  EXPECT_EQ(pipeline.generation_history().size(), RECORD_HISTORY_LIMIT);
}

TEST_F(DealRecordsTest, RefillRecordIsDroppedForAnOlderDealOrRound) {
  // The same round and deal numbers are accepted below, once an offer has been recorded.
  EXPECT_FALSE(pipeline.record_refill_visible(0, 1, 0, 0.0, 0, 3, false).has_value());
  pipeline.record_generation_offer();
  const auto first = pipeline.record_refill_visible(0, 1, 0, 12.5, 0, 3, false);
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->last_drop_committed_to_new_set_visible_ms, -1.0);  // first trio of a round
  EXPECT_EQ(first->visibility_method, "process_frame_proxy");
  EXPECT_EQ(kinds.back(), KIND_REFILL_LATENCY);
  EXPECT_EQ(messages.back(), MESSAGE_REFILL_LATENCY);
  EXPECT_EQ(last.at("deal_ms"), -1.0);
  // A new round makes those numbers stale and leaves the refill history empty, although one record
  // was accepted before.
  pipeline.begin_round();
  EXPECT_FALSE(pipeline.record_refill_visible(0, 1, 0, 0.0, 0, 3, true).has_value());
  EXPECT_TRUE(pipeline.refill_history().empty());
}

TEST_F(DealRecordsTest, DropRecordsAndCleanFitPraise) {
  // Notes leave an uncreated memory empty, so last_fit could not be expected below without this.
  game.memory.created = true;
  game.moves = 10;
  const board::Shape& single = board::default_shape_catalog().shape(0);
  // Filling a one-cell hole away from the open area tidies the board without a clear.
  const BoardMask before = 0x0000000000000702ULL & ~BoardMask{0x2};  // cells 8, 9, 10
  // Gives 0x705: cell 1 is shut in by cells 0, 2 and 9 and the board's edge.
  const BoardMask hole_board = before | 0x5;                         // cells 0, 2 around hole 1
  // Gives 0x707. Row 0 holds three cells, so no line clears and the same mask serves as the board
  // before and after clearing.
  const BoardMask placed = hole_board | 0x2;
  const bool praise = pipeline.record_board_transition(
      hole_board, placed, placed, 0, {single, single, single}, {{1, single}}, 0, {1, 0});
  EXPECT_TRUE(praise);
  ASSERT_GE(kinds.size(), 2u);
  // One transition logs the move first and the board quality second, so last holds the quality
  // data.
  EXPECT_EQ(kinds[kinds.size() - 2], KIND_PUZZLE_MOVE);
  EXPECT_EQ(messages[messages.size() - 2], MESSAGE_PUZZLE_MOVE);
  EXPECT_EQ(kinds.back(), KIND_BOARD_QUALITY);
  EXPECT_EQ(last.at("before").at("isolated_holes"), 1);
  EXPECT_EQ(last.at("origin"), engine::Json::array({1, 0}));
  EXPECT_EQ(last.at("remaining_shape_windows_after_clear").at(0).at("id"), 0);
  EXPECT_TRUE(game.memory.last_fit.has_value());
  // Within 8 moves no second praise.
  game.moves = 12;
  EXPECT_FALSE(pipeline.record_board_transition(hole_board, placed, placed, 0, {}, {}));
}

}  // namespace
}  // namespace dealing
