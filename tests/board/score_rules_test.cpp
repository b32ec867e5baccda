/*
 * Checks the arithmetic of a move's score, the combo counter that feeds it and the clearing of
 * full lines. The first two tests pass combo levels in by hand, so each expected number depends on
 * the arguments alone. The combo tests then drive a ComboState move by move, because its level
 * depends on the moves before. The last test clears a BoardModel and checks both the reported
 * cells and what stays on the board.
 */
#include "board/score_rules.hpp"

#include <gtest/gtest.h>

#include "board/board_model.hpp"

namespace board {
namespace {

struct ScoreCase {
  const char* what;
  // These follow the argument order of calculate. A cell shared by a row and a column counts once
  // in cleared, so a crossing pair has 15 and a parallel pair 16.
  int placed, cleared, lines, combo;
  bool board_clear;
  int points;
};

TEST(ScoreRulesTest, MoveScores) {
  // Placed cells add one point each outside the combo multiplier: one row at combo 2 is 80 * 1.65
  // = 132, plus 3 gives 135. Emptying the board at combo 1 adds 450, which makes 533 out of 83.
  const ScoreCase cases[] = {
      {"no clear, any combo", 3, 0, 0, 7, false, 3},
      {"one row, combo 1", 3, 8, 1, 1, false, 83},
      {"one row, combo 2", 3, 8, 1, 2, false, 135},
      {"one row, combo 3", 3, 8, 1, 3, false, 194},
      {"crossing pair, combo 1", 5, 15, 2, 1, false, 210},
      {"parallel pair, combo 3", 4, 16, 2, 3, false, 519},
      {"three rows, combo 1", 0, 24, 3, 1, false, 460},
      {"two rows and a column, combo 1", 0, 22, 3, 1, false, 440},
      {"emptying single row, combo 1", 3, 8, 1, 1, true, 533},
      {"four cells, one row, combo 1", 4, 8, 1, 1, false, 84},
      {"four cells, one row, combo 2", 4, 8, 1, 2, false, 136},
      {"four cells, one row, combo 3", 4, 8, 1, 3, false, 195},
      {"three cells, row and column", 3, 15, 2, 1, false, 208},
      {"four cells, two rows", 4, 16, 2, 1, false, 219},
      {"developer clear, nothing placed", 0, 8, 1, 1, false, 80},
  };
  for (const ScoreCase& c : cases) {
    EXPECT_EQ(ScoreRules::calculate(c.placed, c.cleared, c.lines, c.combo, c.board_clear), c.points)
        << c.what;
  }
}

TEST(ScoreRulesTest, LinePointsByCombo) {
  struct Row {
    int combo;
    double multiplier;
    int single, crossing, parallel;
  };
  const Row rows[] = {
      {1, 1.0000, 80, 205, 215},    {2, 1.6500, 132, 338, 355},    {3, 2.3933, 191, 491, 515},
      {4, 3.1764, 254, 651, 683},   {5, 3.9866, 319, 817, 857},    {6, 4.8175, 385, 988, 1036},
      {8, 6.5274, 522, 1338, 1403}, {10, 8.2875, 663, 1699, 1782},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.combo);
    // The table holds four decimals, so the tolerance is half a unit of the last one.
    EXPECT_NEAR(ScoreRules::combo_multiplier(r.combo), r.multiplier, 5e-5);
    // With no cells placed, only line points remain, rounded to the nearest whole number: the
    // parallel pair at combo 2 is 215 * 1.65 = 354.75, so 355.
    EXPECT_EQ(ScoreRules::calculate(0, 8, 1, r.combo, false), r.single);
    EXPECT_EQ(ScoreRules::calculate(0, 15, 2, r.combo, false), r.crossing);
    EXPECT_EQ(ScoreRules::calculate(0, 16, 2, r.combo, false), r.parallel);
  }
}

TEST(ComboStateTest, SequencesOfClears) {
  struct Case {
    const char* what;
    // Lines cleared by each move, and below them the level after that move. A double clear still
    // raises the level by one.
    std::vector<int> lines;
    std::vector<int> combos;
  };
  const Case cases[] = {
      {"first clear of a round", {1}, {1}},
      {"three misses keep it", {1, 0, 0, 0, 1}, {1, 1, 1, 1, 2}},
      {"four misses end it", {1, 0, 0, 0, 0, 1}, {1, 1, 1, 1, 0, 1}},
      {"clears in a row", {1, 2, 1}, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    ComboState combo;
    std::vector<int> seen;
    for (int lines : c.lines) {
      combo.register_lines(lines);
      seen.push_back(combo.combo_level);
    }
    EXPECT_EQ(seen, c.combos) << c.what;
  }
}

TEST(ComboStateTest, PlacementScoreUsesTheLevelAfterTheRule) {
  ComboState combo;
  combo.register_lines(1);
  // The level rises to 2 before the gain is computed: 80 * 1.65 + 4 = 136, where the old level
  // would give 84.
  PlacementScore second = score_placement(combo, 4, 8, 1, false);
  EXPECT_EQ(second.previous_combo, 1);
  EXPECT_EQ(combo.combo_level, 2);
  EXPECT_EQ(second.gain, 136);
  EXPECT_EQ(second.placement_points, 4);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(score_placement(combo, 3, 0, 0, false).combo_ended);
  PlacementScore fourth_miss = score_placement(combo, 3, 0, 0, false);
  EXPECT_TRUE(fourth_miss.combo_ended);
  EXPECT_EQ(fourth_miss.gain, 3);
}

TEST(ClearLinesTest, RowsAndColumnsClearTogether) {
  BoardModel model;
  for (int i = 0; i < 8; ++i) {
    model.occupied[cell_index(i, 2)] = true;  // row 2
    model.occupied[cell_index(5, i)] = true;  // column 5
    model.impact_amount[cell_index(i, 2)] = 0.5f;
  }
  // This cell lies in neither full line, so it must be the one bit left in the mask.
  model.occupied[cell_index(0, 0)] = true;
  const ClearResult result = clear_complete_lines(model);
  EXPECT_EQ(result.lines, 2);
  EXPECT_EQ(result.rows, std::vector<int>{2});
  EXPECT_EQ(result.columns, std::vector<int>{5});
  ASSERT_EQ(result.indices.size(), 15u);  // 8 * 2 - 1 * 1
  EXPECT_EQ(result.indices[0], cell_index(0, 2));
  EXPECT_EQ(result.indices[7], cell_index(7, 2));
  EXPECT_EQ(result.indices[8], cell_index(5, 0));   // column cells not yet listed, top down
  EXPECT_EQ(result.indices[10], cell_index(5, 3));  // (5, 2) was listed with the row
  EXPECT_EQ(model.mask(), cell_bit(0));
  EXPECT_EQ(model.impact_amount[cell_index(3, 2)], 0.0f);

  const ClearResult nothing = clear_complete_lines(model);
  EXPECT_EQ(nothing.lines, 0);
  EXPECT_TRUE(nothing.indices.empty());
}

}  // namespace
}  // namespace board
