/*
 * Checks the director's difficulty and heat numbers against a table of move and combo counts, then
 * checks how they behave at large inputs. Each table row fills a counters object, takes the
 * bundled measures from it and compares them with the row and with the free functions. The rows
 * show raw challenge as the sum of the move and combo terms, and each heat as a quarter of its raw
 * value, capped at one.
 */
#include "deal_model/director_measures.hpp"

#include <gtest/gtest.h>

#include "deal_model/director_counters.hpp"

namespace {

using namespace dealing;

struct MeasureCase {
  // Becomes the test's name, so it must be unique and use only letters, digits and underscores.
  const char* name;
  int moves;
  int combo;
  double move_difficulty;
  double combo_difficulty;
  double challenge_raw;
  double combo_heat;
  double challenge_heat;
};

class DirectorMeasuresTable : public testing::TestWithParam<MeasureCase> {};

TEST_P(DirectorMeasuresTable, GivesTheFiveMeasures) {
  const MeasureCase& c = GetParam();
  DirectorCounters counters;
  counters.moves = c.moves;
  const DirectorMeasures m = director_measures(counters, c.combo);
  // Half a unit of the third decimal, the precision to which the table is written.
  EXPECT_NEAR(m.move_difficulty, c.move_difficulty, 5e-4);
  EXPECT_NEAR(m.combo_difficulty, c.combo_difficulty, 5e-4);
  EXPECT_NEAR(m.challenge_raw, c.challenge_raw, 5e-4);
  EXPECT_NEAR(m.combo_heat, c.combo_heat, 5e-4);
  EXPECT_NEAR(m.challenge_heat, c.challenge_heat, 5e-4);
  // The free functions and the bundle agree.
  EXPECT_DOUBLE_EQ(director_challenge_raw(c.moves, c.combo), m.challenge_raw);
  EXPECT_DOUBLE_EQ(director_challenge_heat(c.moves, c.combo), m.challenge_heat);
  EXPECT_DOUBLE_EQ(director_combo_heat(c.combo), m.combo_heat);
}

// For 300 moves and combo 10 the terms are 2.7 and 1.177. Their sum 3.877 divided by 4 gives heat
// 0.969. Rows 444 and 445 sit on either side of the cap, at 3.996 and 4.005.
INSTANTIATE_TEST_SUITE_P(
    Cases, DirectorMeasuresTable,
    testing::Values(MeasureCase{"round_start", 0, 0, 0, 0, 0, 0, 0},
                    MeasureCase{"combo_one_adds_nothing", 0, 1, 0, 0, 0, 0, 0},
                    MeasureCase{"negative_inputs_count_as_zero", -7, -3, 0, 0, 0, 0, 0},
                    MeasureCase{"combo_ten", 0, 10, 0, 1.177, 1.177, 0.294, 0.294},
                    MeasureCase{"combo_twenty_one", 0, 21, 0, 4.224, 4.224, 1.0, 1.0},
                    MeasureCase{"moves_445", 445, 0, 4.005, 0, 4.005, 0, 1.0},
                    MeasureCase{"moves_444", 444, 0, 3.996, 0, 3.996, 0, 0.999},
                    MeasureCase{"terms_add_before_the_clamp", 300, 10, 2.7, 1.177, 3.877, 0.294,
                                0.969}),
    [](const testing::TestParamInfo<MeasureCase>& info) { return std::string(info.param.name); });

TEST(DirectorMeasures, RawValuesGrowPastFourWhileTheHeatsStayAtOne) {
  double previous = 0.0;
  for (int moves : {445, 600, 1000, 5000}) {
    const double raw = director_challenge_raw(moves, 25);
    EXPECT_GT(raw, previous);
    EXPECT_GT(raw, 4.0);
    EXPECT_DOUBLE_EQ(director_challenge_heat(moves, 25), 1.0);
    previous = raw;
  }
  // The combo term alone must also keep growing after its heat has reached the cap.
  EXPECT_GT(director_combo_difficulty(40), director_combo_difficulty(30));
  EXPECT_DOUBLE_EQ(director_combo_heat(40), 1.0);
}

}  // namespace
