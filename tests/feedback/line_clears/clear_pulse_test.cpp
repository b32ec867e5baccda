// The ring pulse's rows, field and life, the look variant it is drawn in, and the popup's line
// title: its fit, its enlarged leading digit, its legible keyline and its reduced-motion form.
#include <gtest/gtest.h>

#include "engine/core/scene_tree.hpp"
#include "feedback/line_clears/pulse/clear_pulse.hpp"
#include "feedback/line_clears/pulse/line_title.hpp"
#include "feedback/line_clears/pulse/line_title_layout.hpp"
#include "themes/catalog/theme_catalog.hpp"

namespace line_clears {
namespace {

// Pulse lengths need not be whole frames, so the frame counts below round up to the first step
// that reaches the end.
constexpr double kFrame = 1.0 / 60.0;
using engine::Color;
using engine::Vector2;

TEST(ClearPulse, LineCountsPickTheirRowClampedToOneAndSix) {
  const struct {
    int lines;
    PulseRow row;
  } cases[] = {{-3, {0.43f, 0.59f, 0.69f}}, {0, {0.43f, 0.59f, 0.69f}}, {1, {0.43f, 0.59f, 0.69f}},
               {2, {0.62f, 0.71f, 0.82f}},  {3, {0.84f, 0.85f, 0.96f}}, {4, {0.99f, 0.96f, 1.05f}},
               {5, {1.17f, 1.08f, 1.17f}},  {6, {1.36f, 1.21f, 1.29f}}, {7, {1.36f, 1.21f, 1.29f}},
               {12, {1.36f, 1.21f, 1.29f}}};
  // Counts below one use the first row and counts above six the last, so -3 equals 1 and 12 equals
  // 6.
  for (const auto& c : cases) EXPECT_EQ(pulse_row(c.lines), c.row) << c.lines;
}

TEST(ClearPulse, PlaysCentredOnItsPointForItsLifeAndStartsOverWhenPlayedAgain) {
  engine::SceneTree tree;
  auto* pulse = tree.get_root()->make_child<ClearPulse>();
  EXPECT_FALSE(pulse->is_playing());
  const auto accent = Color::hex_rgb(0xFF7744), highlight = Color::hex_rgb(0xFFEECC);
  pulse->play({300, 400}, 9, accent, highlight, 3);
  EXPECT_TRUE(pulse->is_playing());
  // The position is the top left corner, so half of the 576 by 392 field is taken off the point,
  // giving (12, 204).
  EXPECT_EQ(pulse->get_position(), Vector2(300 - 288, 400 - 196));
  EXPECT_EQ(pulse->field().get_size(), Vector2(576, 392));
  // Nine lines are clamped to the six-line row, whose first value is 1.36.
  EXPECT_FLOAT_EQ(std::get<float>(*pulse->paint().get_shader_parameter("strength")), 1.36f);
  EXPECT_EQ(std::get<int>(*pulse->paint().get_shader_parameter("kind")), 3);
  for (int i = 0; i < 20; ++i) tree.process_frame(kFrame);
  EXPECT_NEAR(pulse->pulse_age(), 20 * kFrame, 1e-9);
  // Again before it ends: from age 0 with the new values, over the whole board.
  pulse->play({300, 400}, 2, accent, highlight, 0, true);
  EXPECT_DOUBLE_EQ(pulse->pulse_age(), 0.0);
  EXPECT_EQ(pulse->field().get_size(), Vector2(640, 640));
  // The whole-board form has its own reach and duration: neither 1.15 nor 0.84 appears in the
  // two-line row.
  EXPECT_FLOAT_EQ(std::get<float>(*pulse->paint().get_shader_parameter("reach")), 1.15f);
  EXPECT_FLOAT_EQ(std::get<float>(*pulse->paint().get_shader_parameter("duration")), 0.84f);
  int frames = 0;
  // The frame cap keeps a pulse that fails to end from hanging the test.
  while (pulse->is_playing() && frames < 200) {
    tree.process_frame(kFrame);
    ++frames;
  }
  // 0.84 * 60 is 50.4: after 50 frames the age is about 0.833 and the pulse still plays, and frame
  // 51 takes it past the end.
  EXPECT_EQ(frames, 51);  // 0.84 s
  EXPECT_FALSE(pulse->is_processing());
  pulse->play({0, 0}, 1, accent, highlight, 0);
  // Cancelling must also switch off processing at once, without waiting for another frame.
  pulse->cancel();
  EXPECT_FALSE(pulse->is_playing());
  EXPECT_FALSE(pulse->is_processing());
}

TEST(ClearPulse, TheLookVariantFollowsTheFirstRuleThatHolds) {
  const struct {
    int look;
    int kind;
  } cases[] = {{themes::WaterTheme::ID, 1},   {themes::PaperTheme::ID, 2},
               {themes::PlushTheme::ID, 3},   {themes::GlitchTheme::ID, 4},
               {themes::ApricotTheme::ID, 0}, {themes::ChromeTheme::ID, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(clear_pulse_kind(c.look, themes::BOARD_LOOKS[std::size_t(c.look)]), c.kind) << c.look;
  // A copy, so that changing its flags leaves the shared catalog as it was for other tests.
  themes::BoardLook grey = themes::BOARD_LOOKS[0];
  grey.grayscale = true;
  EXPECT_EQ(clear_pulse_kind(0, grey), 5);
  grey.water = true;
  // Three rules could match here: water, the Glitch look and greyscale. Water is tested first, so
  // the result is 1 and not 4 or 5.
  EXPECT_EQ(clear_pulse_kind(themes::GlitchTheme::ID, grey), 1);
}

TEST(ClearPulse, TheFontIsTheInterfaceTypefaceEmboldenedAndSlanted) {
  const auto upright = ClearPulse::font();
  const auto slanted = ClearPulse::font(0.16f);
  ASSERT_TRUE(upright && slanted);
  // Emboldening widens the letters, so a larger measured width than the plain interface font shows
  // that it took effect.
  EXPECT_GT(upright->measure_width("Combo", 40),
            engine::default_font()->measure_width("Combo", 40));
}

// Takes the two colours the tests vary and fixes the bottom one; other members keep their
// defaults.
themes::RewardColors palette(Color rim, Color edge) {
  themes::RewardColors colors;
  colors.rim = rim;
  colors.edge = edge;
  colors.bottom = Color::hex_rgb(0x884422);
  return colors;
}

TEST(LineTitle, ALowContrastPairGetsADarkKeylineUnderALightInkAndALightOneUnderADarkInk) {
  const struct {
    Color ink, edge, shadow;
  } cases[] = {
      {Color::hex_rgb(0xFFF4D0), Color::hex_rgb(0xFFD9A0),
       Color::hex_rgb(0x110D19)},  // light on light
      {Color::hex_rgb(0x30204A), Color::hex_rgb(0x402858),
       Color::hex_rgb(0xFFFCF5)},  // dark on dark
      {Color::hex_rgb(0xFFFFFF), Color::hex_rgb(0x6B3A1E),
       Color::hex_rgb(0x6B3A1E)},  // legible: kept
  };
  // With enough contrast the edge colour itself comes back. Otherwise the ink's lightness picks
  // the replacement: near black under light ink, near white under dark ink.
  for (const auto& c : cases) EXPECT_EQ(title_shadow(c.ink, c.edge), c.shadow) << c.ink.to_html();
  // Black on white is the largest possible ratio: (1 + 0.05) / (0 + 0.05) = 21.
  EXPECT_NEAR(contrast_ratio(Color(1, 1, 1), Color(0, 0, 0)), 21.0f, 1e-3f);
  // Exactly 4.5 : 1 is legible.
  const Color grey = Color::hex_rgb(0x767676);
  // White against this grey comes to about 4.54, just on the legible side, so the edge is kept.
  EXPECT_GE(contrast_ratio(Color(1, 1, 1), grey), 4.5f);
  EXPECT_EQ(title_shadow(Color(1, 1, 1), grey), grey);
}

TEST(LineTitle, AWordWiderThan504UnitsIsSetAtTheFittedSizeAndMeasuredAgain) {
  // A width of exactly 504 still fits and leaves the size alone.
  EXPECT_EQ(fitted_title_size(64, 504.0f), 64);
  EXPECT_EQ(fitted_title_size(64, 700.0f), 46);  // floor(64 * 504 / 700)
  engine::SceneTree tree;
  auto* title = tree.get_root()->make_child<LineTitle>();
  title->set_face(engine::default_font());
  title->start("Perfetto incastro!", 72, palette(Color(1, 1, 1), Color::hex_rgb(0x552211)), false);
  EXPECT_EQ(title->letters().front(), "P");
  // The word was given in mixed case, so a capital second letter shows that the title converts it.
  EXPECT_EQ(title->letters()[1], "E");
  EXPECT_LT(title->point_size(), 72);
  // The fit covers the glyphs alone; two units of spacing per letter come on top. With 18
  // characters the bound is 504 + 36 = 540.
  EXPECT_LE(title->total(), 504.0f + 2.0f * float(title->letters().size()));
  float sum = 0.0f;
  for (const float advance : title->advances()) sum += advance;
  EXPECT_FLOAT_EQ(title->total(), sum);
  // A new word starts from its requested size, not from the reduced size of the word before it.
  title->start("Top", 40, palette(Color(1, 1, 1), Color::hex_rgb(0x552211)), false);
  EXPECT_EQ(title->point_size(), 40);
}

TEST(LineTitle, OnlyALeadingDigitIsSetLarger) {
  engine::SceneTree tree;
  auto* title = tree.get_root()->make_child<LineTitle>();
  title->set_face(engine::default_font());
  title->start("3 Linien 4", 50, palette(Color(1, 1, 1), Color::hex_rgb(0x552211)), false);
  // The leading digit is set at 1.3 times the size, 50 * 1.3 = 65. Index 9 is the closing 4, as
  // spaces count as letters, and it stays at 50.
  EXPECT_EQ(title->glyph_size(0), 65);
  EXPECT_EQ(title->glyph_size(9), 50);
  EXPECT_NEAR(title->advances()[0], engine::default_font()->measure_width("3", 65) + 2.0f, 1e-3f);
  title->start("Linien 4", 50, palette(Color(1, 1, 1), Color::hex_rgb(0x552211)), false);
  EXPECT_EQ(title->glyph_size(0), 50);
}

TEST(LineTitle, ReducedMotionShowsItAtRestAtOnceAndADelayShowsNothingUntilItPasses) {
  engine::SceneTree tree;
  auto* title = tree.get_root()->make_child<LineTitle>();
  title->set_face(engine::default_font());
  title->start("Doppelt!", 48, palette(Color(1, 1, 1), Color::hex_rgb(0x552211)), true, false, 0.5,
               2);
  EXPECT_TRUE(title->is_visible());
  // Reduced motion ignores the half second delay: the title is shown at rest and needs no frames.
  EXPECT_FALSE(title->is_processing());
  for (int i = 0; i < 8; ++i) {
    const LetterFlight flight = letter_flight(i, title->age(), title->weight(), true);
    EXPECT_TRUE(flight.shown);
    EXPECT_FLOAT_EQ(flight.opacity, 1.0f);
    EXPECT_EQ(flight.offset, Vector2());
  }
  title->update_draw_commands();
  EXPECT_EQ(title->draw_commands().size(), 3u * 8u);  // shadow, keyline, fill of each letter

  title->start("Doppelt!", 48, palette(Color(1, 1, 1), Color::hex_rgb(0x552211)), false, false,
               0.25, 2);
  EXPECT_TRUE(title->is_processing());
  title->update_draw_commands();
  EXPECT_TRUE(title->draw_commands().empty());
  // Twenty frames are about 0.33 seconds, past the 0.25 delay but still within the flight.
  for (int i = 0; i < 20; ++i) tree.process_frame(kFrame);
  title->update_draw_commands();
  EXPECT_FALSE(title->draw_commands().empty());
  // Letters fly in from the right, the even ones from above, widened by the line count.
  const LetterFlight first = letter_flight(0, 0.0, 2, false);
  EXPECT_EQ(first.offset, Vector2(16.0f, -14.0f));
  // Letter 1 sets off 0.016 seconds after letter 0, so its starting offset is read at that age.
  // Odd letters mirror the vertical part.
  EXPECT_EQ(letter_flight(1, 0.016, 2, false).offset, Vector2(16.0f, 14.0f));
  // Fifty frames have now passed, about 0.83 seconds. Eight letters need at most 0.25 + 0.22 + 8 *
  // 0.016, about 0.6, so processing must have ended.
  for (int i = 0; i < 30; ++i) tree.process_frame(kFrame);
  EXPECT_FALSE(title->is_processing());  // at rest after 0.22 + 0.016 per letter
}

}  // namespace
}  // namespace line_clears
