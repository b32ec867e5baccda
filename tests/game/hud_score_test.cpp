/*
 * Checks how a score gain reaches the player: formatted, sized to its space, carried by a flying
 * label and counted up in the HUD. The plain tests feed fixed numbers to the formatting, counter
 * and flight timing code. The ScoreDisplayTest cases put a real ScoreDisplay into a SceneTree,
 * where a gain is first marked as waiting and, unless motion is reduced, counts in only after its
 * flight lands. They edit a shared model, tell the display to update and step time by hand, so
 * nothing depends on the wall clock.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene_tree.hpp"
#include "game/hud/score_counter.hpp"
#include "game/hud/score_display.hpp"
#include "game/hud/score_flight_plan.hpp"
#include "game/hud/score_format.hpp"
#include "game/style/interface_font.hpp"

namespace game {
namespace {

// The separator is the typographic apostrophe, not the ASCII one, and a negative score reads as 0.
TEST(ScoreFormat, GroupsDigitsByThreesFromTheRight) {
  const std::vector<std::pair<std::int64_t, std::string>> cases{
      {0, "0"},          {999, "999"},        {1000, "1’000"},
      {12345, "12’345"}, {100000, "100’000"}, {1000000, "1’000’000"},
      {-5, "0"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(format_score(value), text) << value;
}

// The size is the maximum times available over measured width, 98 * 432 / 864 = 49. A width of
// 100000 would give about 0.4, which the lower bound lifts to 8.
TEST(ScoreFormat, FitShrinksProportionallyButNotBelowEight) {
  EXPECT_EQ(fitted_font_size(300, 432, 98), 98);
  EXPECT_EQ(fitted_font_size(864, 432, 98), 49);
  EXPECT_EQ(fitted_font_size(100000, 432, 98), 8);
  EXPECT_EQ(fitted_font_size(0, 432, 98), 98);  // nothing measured counts as 1 unit
}

// Rounding has to go down: the step nearest to 30.9 is 32, at which a text 180 wide would overrun
// the 174 available.
TEST(ScoreFormat, TheBitmapFontFitsInStepsOfEight) {
  EXPECT_EQ(fitted_lcd_font_size(100, 174, 32), 32);   // fits: the maximum
  EXPECT_EQ(fitted_lcd_font_size(250, 174, 32), 16);   // 22.3 floored to 16
  EXPECT_EQ(fitted_lcd_font_size(180, 174, 32), 24);   // 30.9 floored to 24
  EXPECT_EQ(fitted_lcd_font_size(5000, 174, 32), 8);   // never below 8
  EXPECT_EQ(fitted_lcd_font_size(0, 174, 32), 32);
}

TEST(ScoreCounter, GainsEaseInAndOverlappingGainsAdd) {
  ScoreCounter counter;
  counter.animate_to(0, 0.16);
  EXPECT_EQ(counter.displayed_score(), 0);
  counter.animate_to(100, 1.0);
  counter.advance(0.5);
  EXPECT_NEAR(counter.displayed_score(), 50.0, 1e-9);  // half way along the cosine ease
  counter.animate_to(140, 1.0);                        // 40 more while 50 still lack
  counter.advance(0.25);
  // Each gain runs on its own clock, and the shown value is the target less what both still lack.
  // The first, 0.75 s in, lacks 14.6 and the second, 0.25 s in, lacks 34.1, which leaves about
  // 91.2.
  const double lack_first = 100 * (0.5 + 0.5 * std::cos(M_PI * 0.75));
  const double lack_second = 40 * (0.5 + 0.5 * std::cos(M_PI * 0.25));
  EXPECT_NEAR(counter.displayed_score(), 140 - lack_first - lack_second, 1e-9);
  // Both gains are now past their 1 s. The exact comparison requires the counter to end on the
  // target itself, without a rounding residue.
  counter.advance(1.0);
  EXPECT_EQ(counter.displayed_score(), 140);
  EXPECT_FALSE(counter.counting());
  // A lower target (a new round) is shown at once.
  counter.animate_to(0, 1.0);
  EXPECT_EQ(counter.displayed_score(), 0);
  EXPECT_FALSE(counter.counting());
}

TEST(ScoreFlightPlan, CountTimesGrowWithTheGain) {
  EXPECT_EQ(score_flight_count_time(ScoreFlightKind::Placement, 1), 1.25);
  EXPECT_NEAR(score_flight_count_time(ScoreFlightKind::Bonus, 80), 1.7108, 1e-3);
  EXPECT_EQ(score_flight_count_time(ScoreFlightKind::Bonus, 100000), 2.75);
  EXPECT_NEAR(score_flight_count_time(ScoreFlightKind::Reward, 100000), 3.03, 1e-12);
  EXPECT_EQ(score_flight_base_size(ScoreFlightKind::Bonus, 6), 63.0f);
  EXPECT_EQ(score_flight_fitted_size(63.0f, 448.0f), 31);
  EXPECT_NEAR(score_flight_bonus_wait(ScoreFlightKind::Bonus, 3, -1, 0), 0.70, 1e-12);
  EXPECT_NEAR(score_flight_bonus_wait(ScoreFlightKind::Reward, 1, -1, 0.29), 1.17, 1e-12);
  const engine::Vector2 start = score_flight_start(ScoreFlightKind::Bonus, {}, {-250, 300}, 664);
  EXPECT_EQ(start, engine::Vector2(84, 272));
}

// The tree owns the display; the raw pointer is only borrowed and is valid as long as the tree
// lives.
class ScoreDisplayTest : public testing::Test {
 protected:
  ScoreDisplayTest() {
    // The callback returns the model as it stands at each call, so a test can change a field and
    // the display sees it when it next asks.
    display = tree.get_root()->add_child(std::make_unique<ScoreDisplay>([this] { return model; }));
    display->create_hud();
    display->layout(257, 664);
    model.round_running = true;
    model.board_position = {37, 257};
  }
  void frames(int count, double delta = 1.0 / 60.0) {
    for (int i = 0; i < count; ++i) {
      // The counter is advanced separately from the tree's frame, so a test that only processed
      // the tree would not drive it through this call.
      display->advance_score_counter(delta);
      tree.process_frame(delta);
    }
  }
  // What the game node does for a gain (adding it to the score waits for its flight).
  void gain(std::int64_t points, int lines, double placement_delay = 0) {
    // The points are marked as waiting before the score rises; otherwise update_hud would meet a
    // higher score with nothing held back and could count it before the flight lands.
    display->add_waiting_points(points);
    model.score += points;
    display->update_hud();
    display->show_points_gained(points, lines, 0, {200, 500}, -1, placement_delay);
  }

  engine::SceneTree tree;
  ScoreDisplayModel model;
  ScoreDisplay* display = nullptr;
};

TEST_F(ScoreDisplayTest, PointsCountInOnlyWhenTheirFlightLands) {
  for (int k = 0; k < 4; ++k) gain(1, 0, k * PLACEMENT_FLIGHT_STAGGER);
  EXPECT_EQ(display->score_waiting_for_flight(), 4);
  EXPECT_EQ(display->flights_in_air(), 4);
  double shown_max = 0;
  for (int i = 0; i < 30; ++i) {  // 0.5 s: every flight has landed, none fully counted
    frames(1);
    const double in_air = static_cast<double>(display->score_waiting_for_flight());
    // Points in the air must not show yet: with three of the four still flying, at most 1 may be
    // displayed.
    EXPECT_LE(display->displayed_score(), 4 - in_air + 1e-9);
    shown_max = std::max(shown_max, display->displayed_score());
  }
  EXPECT_EQ(display->score_waiting_for_flight(), 0);
  EXPECT_LT(shown_max, 4.0);
  frames(90);  // 1.5 s later everything has counted in
  EXPECT_EQ(display->displayed_score(), 4.0);
  EXPECT_EQ(display->score_label()->get_text(), "4");
  EXPECT_EQ(display->flights_in_air(), 0);
}

// The seventh simultaneous flight adds one label. The pool keeps it after landing, so the later
// single gain reuses a label and the size stays 7.
TEST_F(ScoreDisplayTest, PoolGrowsOnlyWhenMoreThanSixFly) {
  EXPECT_EQ(display->score_flight_pool_size(), 6);
  for (int k = 0; k < 6; ++k) gain(1, 0);
  EXPECT_EQ(display->score_flight_pool_size(), 6);
  gain(120, 2);
  EXPECT_EQ(display->score_flight_pool_size(), 7);
  frames(240);
  EXPECT_EQ(display->displayed_score(), 126.0);
  gain(1, 0);
  EXPECT_EQ(display->score_flight_pool_size(), 7);
}

TEST_F(ScoreDisplayTest, RoundResetDropsFlightsAndShowsZero) {
  gain(250, 2);
  frames(10);
  // The model goes to zero before the reset, because the display takes the score from it.
  model.score = 0;
  display->reset_for_round();
  display->update_hud();
  EXPECT_EQ(display->score_waiting_for_flight(), 0);
  EXPECT_EQ(display->flights_in_air(), 0);
  EXPECT_EQ(display->displayed_score(), 0.0);
  // Runs well past the dropped flight's landing, to show that it cannot add its points to the new
  // round.
  frames(200);
  EXPECT_EQ(display->displayed_score(), 0.0);
  EXPECT_EQ(display->score_label()->get_text(), "0");
}

TEST_F(ScoreDisplayTest, BestLabelCountsAlongDuringARecordRound) {
  model.round_best_before = 5000;
  model.high_score = 5600;
  model.score = 5600;
  // The shown score has passed the old best of 5000, so the best label follows it at 5200 rather
  // than jumping to the final 5600.
  display->set_displayed_score(5200);
  EXPECT_EQ(display->best_label()->get_text(), "5’200");
  model.round_running = false;
  display->update_displayed_record();
  EXPECT_EQ(display->best_label()->get_text(), "5’600");
}

TEST_F(ScoreDisplayTest, ALongerBestScoreShrinksItsFontWithinItsBounds) {
  // One more character relays the record header; the font never leaves 8 to 36 (32 in Retro).
  game::apply_interface_font(*display);
  for (const bool retro : {false, true}) {
    display->layout(257, 664, retro ? 36.0f : 24.0f, 104.55f, retro);
    // Starts above both upper bounds, so the first size passes the check that a longer score never
    // gets a larger font.
    float last = 100;
    for (const std::int64_t best : {std::int64_t{9}, std::int64_t{999}, std::int64_t{1000},
                                    std::int64_t{999999}, std::int64_t{1000000000},
                                    std::int64_t{999999999999999}}) {
      SCOPED_TRACE(testing::Message() << "retro " << retro << ", best " << best);
      model.high_score = best;
      model.round_running = false;
      display->update_displayed_record();
      const float size = display->best_label()->get_font_size();
      EXPECT_GE(size, 8.0f);
      EXPECT_LE(size, retro ? 32.0f : 36.0f);
      EXPECT_LE(size, last);
      if (retro) {
        EXPECT_EQ(std::fmod(size, 8.0f), 0.0f);
      }
      last = size;
    }
    EXPECT_LT(last, retro ? 32.0f : 36.0f) << "the longest best score is drawn smaller";
    EXPECT_EQ(display->best_record_group()->get_position().x, retro ? 36.0f : 24.0f);
  }
}

// The points skip the waiting stage, but the label still stays up for a while, so an empty waiting
// count does not mean that no flight is left.
TEST_F(ScoreDisplayTest, ReducedMotionCountsInAtOnce) {
  model.reduced_motion = true;
  gain(30, 1);
  EXPECT_EQ(display->score_waiting_for_flight(), 0);
  frames(13);  // 0.2 s
  EXPECT_EQ(display->displayed_score(), 30.0);
  EXPECT_EQ(display->flights_in_air(), 1);  // the label lingers
  frames(60);
  EXPECT_EQ(display->flights_in_air(), 0);
}

}  // namespace
}  // namespace game
