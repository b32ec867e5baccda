/*
 * Exercises the board shake from request to offset. A request, fixed or derived from a clear,
 * carries strength and direction; shake_board() starts it at a given scale unless reduced motion
 * is on, and tick() then returns the offset for the new time until the shake is over. The tests
 * pin down amplitudes, durations and the damped swing. They also require that a shake ends on
 * exactly zero and that offsets fall on whole screen pixels.
 */
#include "feedback/board_shake.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "themes/catalog/theme_catalog.hpp"

namespace {

using feedback::BoardShake;
using feedback::ShakeRequest;

// Fills only the rows, columns and their sum, using the first indices from 0; the other fields
// keep their defaults. A cell where a row and a column cross plays no part in lines.
board::ClearResult clear_of(int rows, int columns) {
  board::ClearResult result;
  for (int r = 0; r < rows; ++r) result.rows.push_back(r);
  for (int c = 0; c < columns; ++c) result.columns.push_back(c);
  result.lines = rows + columns;
  return result;
}

// The largest displacement the shake reaches, sampled finely.
float peak_of(BoardShake& shake) {
  // The offset before the first tick counts too, because an immediate shake starts displaced. The
  // loop runs the shake to its end, so callers find it stopped afterwards.
  float peak = shake.offset().length();
  while (shake.running()) peak = std::max(peak, shake.tick(0.0001).length());
  return peak;
}

TEST(BoardShake, ClearAmplitudesFollowLinesAndBoardClear) {
  struct Case {
    int rows, columns;
    bool empties_board;
    float amplitude;
  };
  // One line gives 13.5 and each further one adds 16 percent of that, 2.16, up to five lines: 13.5
  // + 4 * 2.16 = 22.14, which eight lines do not exceed. Emptying the board gives 22.68 whatever
  // the line count.
  const Case cases[] = {{1, 0, false, 13.5f},  {1, 1, false, 15.66f}, {2, 1, false, 17.82f},
                        {2, 2, false, 19.98f}, {3, 2, false, 22.14f}, {4, 4, false, 22.14f},
                        {1, 0, true, 22.68f},  {2, 2, true, 22.68f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rows << " rows, " << c.columns << " columns");
    const auto request =
        feedback::line_clear_shake_request(clear_of(c.rows, c.columns), c.empties_board ? 0 : 1);
    ASSERT_TRUE(request.has_value());
    EXPECT_TRUE(request->immediate);
    BoardShake shake;
    ASSERT_TRUE(shake.shake_board(*request, 1.0f, false));
    EXPECT_NEAR(shake.offset().length(), c.amplitude * 0.62f, 1e-3f);  // the immediate jump
    EXPECT_NEAR(shake.total_duration(), 0.132 * 0.82, 1e-6);
    // Wider than the check on the jump, since samples 0.0001 s apart can miss the very top of the
    // swing.
    EXPECT_NEAR(peak_of(shake), c.amplitude, 2e-3f);
    EXPECT_EQ(shake.offset(), feedback::Vector2());  // ends exactly at rest
  }
}

TEST(BoardShake, NoClearNoShake) {
  EXPECT_FALSE(feedback::line_clear_shake_request(clear_of(0, 0), 1).has_value());
}

TEST(BoardShake, ColumnsOnlyShakeMostlyVertically) {
  const auto columns = feedback::line_clear_shake_request(clear_of(0, 2), 1);
  const auto with_row = feedback::line_clear_shake_request(clear_of(1, 2), 1);
  EXPECT_GT(std::fabs(columns->direction.y), std::fabs(columns->direction.x));
  // One cleared row is enough to turn the shake sideways, even next to two columns.
  EXPECT_GT(std::fabs(with_row->direction.x), std::fabs(with_row->direction.y));
  // A direction of length 1 leaves the strength alone to decide the amplitude.
  EXPECT_NEAR(columns->direction.length(), 1.0f, 1e-5f);
}

TEST(BoardShake, StepsSwingThroughTheDampedTargetsInViewportUnits) {
  BoardShake shake;
  const float scale = 2.0f;
  ASSERT_TRUE(shake.shake_board(feedback::REFUSED_DROP_SHAKE, scale, false));
  const float amplitude = 8.25f * scale;
  EXPECT_EQ(shake.offset(), feedback::Vector2());  // a plain shake starts at rest
  const double step = feedback::SHAKE_STEP_DURATION;
  double now = 0.0;
  // The last target is left out; the long tick after the loop covers the return to rest.
  for (std::size_t k = 0; k + 1 < feedback::SHAKE_STEP_TARGETS.size(); ++k) {
    // Stops just short of the step's end, where the swing has all but reached target k and has not
    // yet turned towards the next. tick() takes a time difference, so now remembers the last
    // moment sampled.
    const double end = step * double(k + 1) - 1e-7;
    const auto offset = shake.tick(end - now);
    now = end;
    EXPECT_NEAR(offset.x, feedback::SHAKE_STEP_TARGETS[k] * amplitude, 1e-3f) << "step " << k;
    EXPECT_EQ(offset.y, 0.0f);
  }
  shake.tick(1.0);
  EXPECT_FALSE(shake.running());
  EXPECT_EQ(shake.offset(), feedback::Vector2());
}

TEST(BoardShake, ReducedMotionNeverMoves) {
  BoardShake shake;
  const ShakeRequest requests[] = {feedback::PLACEMENT_SHAKE, feedback::REFUSED_DROP_SHAKE,
                                   *feedback::line_clear_shake_request(clear_of(2, 2), 0)};
  for (const ShakeRequest& r : requests) {
    EXPECT_FALSE(shake.shake_board(r, 1.0f, true));
    EXPECT_FALSE(shake.running());
    EXPECT_EQ(shake.tick(0.01), feedback::Vector2());
  }
  // The two calls that build their own request must respect the flag as well, not just
  // shake_board().
  EXPECT_FALSE(shake.shake_line_clear(clear_of(1, 0), 1, 1.0f, true));
  EXPECT_FALSE(shake.start_horizontal_shake(1, themes::BOARD_LOOKS[1], 0.3f, 0.55f, 1.0f, true));
  EXPECT_FALSE(shake.running());
  // The same clear is accepted without the flag, so the refusals above come from reduced motion
  // and not from the request.
  EXPECT_TRUE(shake.shake_line_clear(clear_of(1, 0), 1, 1.0f, false));
}

TEST(BoardShake, SecondShakeStartsFromRest) {
  BoardShake shake;
  shake.shake_board(feedback::REFUSED_DROP_SHAKE, 1.0f, false);
  shake.tick(0.03);
  // Makes sure the first shake really is displaced, or the check for a fresh start would prove
  // nothing.
  ASSERT_NE(shake.offset(), feedback::Vector2());
  shake.shake_board(feedback::PLACEMENT_SHAKE, 1.0f, false);
  EXPECT_EQ(shake.offset(), feedback::Vector2());
  // The peak is that of the placement shake alone; nothing of the first one is added in.
  EXPECT_NEAR(peak_of(shake), 4.5f, 1e-3f);
}

TEST(BoardShake, HorizontalShakeSkipsStillLooks) {
  using themes::BOARD_LOOKS;
  for (int id : {themes::PaperTheme::ID, themes::RetroTheme::ID, themes::LumenTheme::ID}) {
    EXPECT_FALSE(feedback::horizontal_shake_request(id, BOARD_LOOKS[std::size_t(id)]).has_value());
  }
  // Id -1 has no entry in BOARD_LOOKS, so the default look is passed directly rather than indexed.
  EXPECT_FALSE(feedback::horizontal_shake_request(-1, themes::DEFAULT_BOARD_LOOK).has_value());
  const auto neon = feedback::horizontal_shake_request(1, BOARD_LOOKS[1], 0.30f, 0.55f);
  ASSERT_TRUE(neon.has_value());
  BoardShake shake;
  shake.shake_board(*neon, 1.0f, false);
  // The last argument of the request scales the duration: 0.132 * 0.55 = 0.0726.
  EXPECT_NEAR(shake.total_duration(), 0.0726, 1e-6);
}

// A still picture of the stage is kept for the screen's rest position: frame by frame through
// any shake, at scales whose pixels are no whole units, the screen lands back on exactly that
// position, not a rounding away from it.
TEST(BoardShake, EveryShakeEndsExactlyAtTheRestPosition) {
  // Both coordinates are exact in binary (the fraction is 95/256), so adding a zero offset gives
  // back the same bits and the test can compare for equality.
  const feedback::Vector2 rest{-3.0f, 141.37109375f};
  const ShakeRequest requests[] = {feedback::PLACEMENT_SHAKE, feedback::REFUSED_DROP_SHAKE,
                                   *feedback::line_clear_shake_request(clear_of(1, 0), 1),
                                   *feedback::line_clear_shake_request(clear_of(0, 3), 1),
                                   *feedback::line_clear_shake_request(clear_of(2, 2), 0)};
  for (const float pixels_per_unit : {1.0f, 1.0407f, 0.75f, 2.6666667f}) {
    for (const ShakeRequest& r : requests) {
      BoardShake shake;
      // The shake wants units per pixel, the inverse of what on_whole_pixels() takes.
      ASSERT_TRUE(shake.shake_board(r, 1.0f / pixels_per_unit, false));
      feedback::Vector2 at = rest + feedback::on_whole_pixels(shake.offset(), pixels_per_unit);
      bool moved = at != rest;
      // The frame limit turns a shake that never stops into a failed check instead of a hang.
      for (int frame = 0; frame < 60 && shake.running(); ++frame) {
        at = rest + feedback::on_whole_pixels(shake.tick(1.0 / 60.0), pixels_per_unit);
        moved = moved || at != rest;
      }
      // Without this, a shake too small to move the screen by one pixel would pass the rest check
      // trivially.
      EXPECT_TRUE(moved) << r.strength;
      EXPECT_FALSE(shake.running()) << r.strength;
      EXPECT_EQ(shake.offset(), feedback::Vector2()) << r.strength;
      EXPECT_EQ(at, rest) << r.strength << " at " << pixels_per_unit;
    }
  }
}

// The play screen moves on the screen's pixel grid, whatever the scale of the space it lives in.
TEST(BoardShake, OffsetsLandOnWholeScreenPixels) {
  struct Case {
    feedback::Vector2 offset;
    float pixels_per_unit;
    feedback::Vector2 placed;
  };
  const Case cases[] = {
      {{6.3f, -2.5f}, 1.0f, {6.0f, -3.0f}},   // halves round away from zero
      {{6.3f, 0.2f}, 2.0f, {6.5f, 0.0f}},     // half a unit is a whole pixel here
      {{1.4f, -1.4f}, 0.5f, {2.0f, -2.0f}},   // two units to a pixel
      {{1.4f, 0.7f}, 0.0f, {1.4f, 0.7f}},     // no screen yet: left as it is
  };
  for (const Case& c : cases) {
    // Scales to pixels, rounds, then scales back: 6.3 at 2 pixels per unit is 12.6, rounds to 13
    // and returns as 6.5. At a scale of 0 that division is impossible, so the offset passes
    // through.
    const feedback::Vector2 placed = feedback::on_whole_pixels(c.offset, c.pixels_per_unit);
    EXPECT_FLOAT_EQ(placed.x, c.placed.x) << c.pixels_per_unit;
    EXPECT_FLOAT_EQ(placed.y, c.placed.y) << c.pixels_per_unit;
  }
}

}  // namespace
