// The landing and lane layer's records: the caps that drop the oldest first, the lane geometry
// from the piece's foot, tiers and lives, the pencil look without a frame, and the end of the
// per-frame work.

#include "feedback/placement_feedback_model.hpp"

#include <gtest/gtest.h>

namespace feedback {
namespace {

const Color kTint(0.3f, 0.8f, 1.0f, 1.0f);
const Rect2 kBoard{{37, 300}, {590, 590}};

board::ClearResult rows_and_columns(std::vector<int> rows, std::vector<int> columns) {
  board::ClearResult result;
  result.rows = std::move(rows);
  result.columns = std::move(columns);
  result.lines = int(result.rows.size() + result.columns.size());
  return result;
}

TEST(PlacementFeedbackModel, EveryListDropsItsOldestRecordAtItsCap) {
  PlacementFeedbackModel marks;
  std::vector<Vector2> points;
  for (int i = 0; i < 40; ++i) points.push_back({float(i), 0});
  marks.land(points, kTint, false, false);
  ASSERT_EQ(marks.contacts().size(), 36u);
  EXPECT_EQ(marks.contacts().front().point.x, 4.0f);
  for (int i = 0; i < 5; ++i) {
    board::ClearResult clear = rows_and_columns({0, 1, 2, 3, 4}, {});
    marks.clear_lines(kBoard, clear, {300, 600}, kTint, 74, 36, false, false, false);
  }
  EXPECT_EQ(marks.lanes().size(), 24u);
  EXPECT_EQ(marks.frames().size(), 3u);
}

TEST(PlacementFeedbackModel, ALaneOpensFromThePiecesFootWithItsTiersLife) {
  struct Case {
    int lines;
    int tier;
    float life;
    std::size_t frames;
  };
  for (const Case& c : {Case{1, 1, 0.44f, 0}, Case{2, 2, 0.50f, 1}, Case{5, 3, 0.56f, 1}}) {
    SCOPED_TRACE(c.lines);
    PlacementFeedbackModel marks;
    std::vector<int> rows;
    for (int i = 0; i < c.lines; ++i) rows.push_back(i);
    board::ClearResult clear = rows_and_columns(rows, {});
    const Vector2 center{37 + 74 * 2 + 36, 300 + 36};
    marks.clear_lines(kBoard, clear, center, kTint, 74, 36, false, false, false);
    const SweepLane& lane = marks.lanes().front();
    EXPECT_EQ(lane.start, Vector2(37, 336));
    EXPECT_EQ(lane.axis, Vector2(1, 0));
    EXPECT_EQ(lane.normal, Vector2(0, -1));
    EXPECT_FLOAT_EQ(lane.source, 74 * 2 + 36);
    EXPECT_EQ(lane.tier, c.tier);
    EXPECT_FLOAT_EQ(lane.life, c.life);
    EXPECT_EQ(marks.frames().size(), c.frames);
  }
  // A column's lane runs downward from the top edge, its normal to the right.
  PlacementFeedbackModel marks;
  board::ClearResult column = rows_and_columns({}, {6});
  marks.clear_lines(kBoard, column, {0, 0}, kTint, 74, 36, false, false, false);
  EXPECT_EQ(marks.lanes()[0].start, Vector2(37 + 36 + 74 * 6, 300));
  EXPECT_EQ(marks.lanes()[0].normal, Vector2(1, 0));
  EXPECT_FLOAT_EQ(marks.lanes()[0].source, 0.0f);  // a foot above the board is clamped to it
}

TEST(PlacementFeedbackModel, PaperTakesNoFrameAndReducedMotionAddsNothing) {
  PlacementFeedbackModel marks;
  board::ClearResult paper = rows_and_columns({1, 2}, {3});
  marks.clear_lines(kBoard, paper, {300, 500}, kTint, 74, 36, true, false, false);
  EXPECT_EQ(marks.lanes().size(), 3u);
  EXPECT_TRUE(marks.frames().empty());
  EXPECT_TRUE(marks.lanes()[0].paper);
  board::ClearResult reduced = rows_and_columns({1}, {});
  marks.reset();
  marks.clear_lines(kBoard, reduced, {300, 500}, kTint, 74, 36, false, false, true);
  marks.land({{1, 1}}, kTint, true, false);
  EXPECT_TRUE(marks.empty());
  EXPECT_TRUE(reduced.impact_lane_row_delays.empty());
}

TEST(PlacementFeedbackModel, RecordsLiveTheirLifeAfterTheirOnset) {
  PlacementFeedbackModel marks;
  board::ClearResult clear = rows_and_columns({0, 7}, {});
  marks.clear_lines(kBoard, clear, {300, 336}, kTint, 74, 36, false, false, false);
  marks.land({{1, 1}}, kTint, false, false);
  marks.update(0.29);  // the contact (0.28 s) is gone
  EXPECT_TRUE(marks.contacts().empty());
  marks.update(0.20);  // 0.49 s: the first lane (0.50 s) lives, so does the late one
  EXPECT_EQ(marks.lanes().size(), 2u);
  marks.update(0.02);
  ASSERT_EQ(marks.lanes().size(), 1u);
  EXPECT_LT(marks.lanes()[0].age, marks.lanes()[0].life);
  marks.update(0.05);  // onset 0.045 + life 0.50
  EXPECT_TRUE(marks.lanes().empty());
  ASSERT_EQ(marks.frames().size(), 1u);  // it waited 0.15 s before its 0.46 s
  marks.update(0.05);
  EXPECT_TRUE(marks.empty());
}

}  // namespace
}  // namespace feedback
