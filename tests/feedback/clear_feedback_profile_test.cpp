/*
 * Checks the function that turns a clear into its feedback: tier, word, shock, lifetime and two
 * flags. A table covers line counts, combos and board clears together. Two further tests isolate
 * the combo, first by walking the milestone ladder and then by showing that the combo leaves the
 * strength of the feedback alone.
 */
#include "feedback/clear_feedback_profile.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using feedback::clear_feedback_profile;

// The first three fields are the input, the rest the expected profile.
struct ProfileCase {
  int lines;
  int combo;
  bool board_clear;
  int tier;
  const char* word;
  float shock;
  bool global;
  bool milestone;
  float life;
};

TEST(ClearFeedbackProfile, FollowsTheTableOfClears) {
  // Counts below 1 behave like 0, and the tier stops at 3 while the word keeps changing up to six
  // lines. A board clear overrides the line count: a single line then already gets the top tier.
  const ProfileCase cases[] = {
      {-2, 0, false, 0, "Sauber!", 1.0f, false, false, 0.58f},
      {0, 0, false, 0, "Sauber!", 1.0f, false, false, 0.58f},
      {1, 1, false, 1, "Sauber!", 0.40f, false, false, 0.58f},
      {2, 3, false, 2, "Doppelt!", 0.72f, true, true, 0.70f},
      {3, 4, false, 3, "Dreifach!", 1.0f, true, false, 0.86f},
      {4, 5, false, 3, "Kettenreaktion!", 1.0f, true, true, 0.86f},
      {5, 10, false, 3, "Durchbruch!", 1.0f, true, true, 0.86f},
      {6, 25, false, 3, "Sternsturm!", 1.0f, true, false, 0.86f},
      {7, 100, false, 3, "Sternsturm!", 1.0f, true, true, 0.86f},
      {1, 0, true, 3, "Perfekt!", 1.0f, true, false, 0.86f},
      {3, 50, true, 3, "Perfekt!", 1.0f, true, true, 0.86f},
  };
  for (const ProfileCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "lines " << c.lines << " combo " << c.combo
                                    << " board clear " << c.board_clear);
    const auto p = clear_feedback_profile(c.lines, c.combo, c.board_clear);
    EXPECT_EQ(p.tier, c.tier);
    // The expected word is a plain char pointer, so the result becomes a std::string to compare
    // the text and not the addresses.
    EXPECT_EQ(std::string(p.word), c.word);
    EXPECT_FLOAT_EQ(p.shock, c.shock);
    EXPECT_EQ(p.global, c.global);
    EXPECT_EQ(p.milestone, c.milestone);
    EXPECT_FLOAT_EQ(p.life, c.life);
  }
}

TEST(ClearFeedbackProfile, MilestonesAreTheFixedLadderThenEveryFifty) {
  const std::set<int> expected{3, 5, 10, 20, 30, 50, 100, 150, 200, 250, 300};
  // Starts below zero because 0 is a multiple of 50 and still must not count. 40 is no milestone
  // either: the ladder goes from 30 to 50.
  for (int combo = -5; combo <= 300; ++combo) {
    EXPECT_EQ(feedback::is_feedback_milestone(combo), expected.contains(combo)) << combo;
  }
}

TEST(ClearFeedbackProfile, ComboDecidesOnlyTheMilestone) {
  const auto calm = clear_feedback_profile(2, 0);
  const auto milestone = clear_feedback_profile(2, 20);
  EXPECT_EQ(calm.tier, milestone.tier);
  EXPECT_EQ(calm.word, milestone.word);
  EXPECT_EQ(calm.shock, milestone.shock);
  EXPECT_EQ(calm.life, milestone.life);
  EXPECT_NE(calm.milestone, milestone.milestone);
}

}  // namespace
