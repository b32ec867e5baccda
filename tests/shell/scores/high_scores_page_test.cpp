// The high scores page in a headless tree: the best eight runs as plain digits, and before the
// first run the invitation whose button asks for a round.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "front_end_fixture.hpp"
#include "shell/scores/high_scores_page.hpp"

namespace {

// Opens the high scores page through the front end and reads the built controls back by name. A
// test first fills the fake view's saved data or sets its state, then calls show_highscores, and
// then looks at the page, the route or the recorded commands. The lookups go through the page that
// is current at the time of the call, so they must follow the show call.
class HighScoresTest : public shell::testing::FrontEndFixture {
 public:
  HighScoresTest() { open(); }

  engine::Control* page_child(std::string_view name) {
    return dynamic_cast<engine::Control*>(front_end_->frontend_page()->find_child(name, false));
  }
  // A missing label yields "(none)" instead of a null dereference, so the comparison fails with a
  // readable text.
  std::string text_in(engine::Control& row, std::string_view name) {
    auto* label = dynamic_cast<engine::Label*>(row.find_child(name, false));
    return label != nullptr ? label->get_text() : "(none)";
  }
};

TEST_F(HighScoresTest, TenStoredRunsListTheBestEightInPlainDigits) {
  // Ten runs are stored so that two must drop out: 300 and 200 at indices 8 and 9. The two runs of
  // 800 differ only in their combo, 3 before 1, which makes their order visible.
  view_.saved.score_records = {{123456, 12}, {9000, 0}, {800, 3}, {800, 1}, {700, 0},
                               {600, 2},     {500, 0},  {400, 1}, {300, 0}, {200, 9}};
  front_end_->show_highscores();
  EXPECT_EQ(front_end_->route(), "scores");
  ASSERT_NE(page_child("PageBack"), nullptr);
  for (int i = 0; i < shell::HIGH_SCORE_ROWS; ++i) {
    engine::Control* row = page_child("ScoreRecord" + std::to_string(i));
    ASSERT_NE(row, nullptr) << i;
    // Rows are 76 high at a step of 92, which leaves 16 between them; the last, i = 7, sits at 306
    // + 644 = 950.
    EXPECT_EQ(row->get_position(), (engine::Vector2{64, 306 + 92.0f * float(i)})) << i;
    EXPECT_EQ(row->get_size(), (engine::Vector2{592, 76})) << i;
    EXPECT_EQ(text_in(*row, "Place"), std::to_string(i + 1));
  }
  EXPECT_EQ(page_child("ScoreRecord8"), nullptr);
  EXPECT_EQ(page_child("ScoreStart"), nullptr);
  // No grouping separators; a run without a combo shows 0 and the sign; equal scores in the
  // stored order.
  engine::Control& first = *page_child("ScoreRecord0");
  EXPECT_EQ(text_in(first, "Score"), "123456");
  EXPECT_EQ(text_in(first, "Combo"), "12×");
  EXPECT_EQ(text_in(*page_child("ScoreRecord1"), "Combo"), "0×");
  EXPECT_EQ(text_in(*page_child("ScoreRecord2"), "Combo"), "3×");
  EXPECT_EQ(text_in(*page_child("ScoreRecord3"), "Combo"), "1×");
  // Index 7 is the eighth and last row shown, and the eighth stored score is 400.
  EXPECT_EQ(text_in(*page_child("ScoreRecord7"), "Score"), "400");
}

TEST_F(HighScoresTest, TheEmptyPageInvitesAndItsButtonAsksForARound) {
  // The language must be set before the page is shown, because the texts are checked as soon as it
  // is built.
  shell::init_device_language("en");
  front_end_->show_highscores();
  EXPECT_EQ(page_child("ScoreRecord0"), nullptr);
  auto* line = dynamic_cast<engine::Label*>(page_child("ScoreInvitation"));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->get_text(), "Your first record awaits.");
  auto* heading = dynamic_cast<engine::Label*>(page_child("PageHeading"));
  ASSERT_NE(heading, nullptr);
  EXPECT_EQ(heading->get_text(), "High scores");
  auto* start = dynamic_cast<engine::Button*>(page_child("ScoreStart"));
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->get_text(), "Let’s play");
  EXPECT_EQ(start->get_position(), (engine::Vector2{100, 500}));
  EXPECT_GE(start->get_size().y, 108.0f);
  start->pressed.emit();
  // Comparing the whole list also shows that opening the page sent no command of its own.
  EXPECT_EQ(commands_.calls, (std::vector<std::string>{"start"}));
  shell::init_device_language();
}

TEST_F(HighScoresTest, APageChangeUnderWayKeepsThePageShut) {
  // Starts from a known route, so that the refused change can be told from a successful one.
  front_end_->show_home();
  view_.busy = true;
  front_end_->show_highscores();
  EXPECT_EQ(front_end_->route(), "home");
}

}  // namespace
