// The Opal clear as the dispatcher launches it: the word alone for one line, the title's fit,
// the settle of the word, the refractions with their sparks and echoes, the light along the
// cleared rows and then the columns, and the light edition.
#include <gtest/gtest.h>

#include <vector>

#include "clear_stage.hpp"
#include "feedback/line_clears/opal/opal_clears.hpp"
#include "drawn_glow_spots.hpp"

namespace line_clears {
namespace {

using testing::kFrame;
using Stage = testing::Stage<OpalClears>;

// What the effect drew itself: glow rectangles (soft spots) and filled circles (spark cores).
struct Drawn {
  std::vector<testing::DrawnSpot> glows;
  std::vector<engine::PolygonCommand> cores;
};
Drawn drawn(const OpalClears& effect) {
  Drawn out;
  for (const engine::DrawCommand& command : effect.draw_commands()) {
    if (const auto glow = testing::as_drawn_spot(command.body)) out.glows.push_back(*glow);
    if (const auto* core = std::get_if<engine::PolygonCommand>(&command.body))
      out.cores.push_back(*core);
  }
  return out;
}

TEST(OpalClears, OneLineShowsTheWordAloneWithOneRefractionOfFiveSparks) {
  Stage s;
  s.launch(1);
  EXPECT_DOUBLE_EQ(s.effect->bonus_time(), 0.97);
  EXPECT_EQ(s.effect->title().letter_count(), 7);  // "Sauber!"
  EXPECT_FALSE(s.effect->combo().is_visible());
  EXPECT_FALSE(s.effect->combo_number().is_visible());
  EXPECT_FALSE(s.effect->combo().ink_bounds().has_area());
  ASSERT_EQ(opal::refractions(1, s.effect->edge(), 0.5f, 1.0f).size(), 1u);
  // 0.3 s into its refraction every spark flies: five cores and nothing else solid.
  s.effect->at(s.effect->word_time() + 0.12 + 0.30);
  EXPECT_EQ(drawn(*s.effect).cores.size(), 5u);
  s.launch(1);
  EXPECT_NEAR(s.run_to_end(), 1.94, 1.5 * kFrame);
  EXPECT_FALSE(s.effect->is_visible());
  EXPECT_DOUBLE_EQ(s.effect->remaining_time(), 0.0);
}

TEST(OpalClears, FromTwoLinesTheComboShowsInTheGemColoursAndTheNumberBrighter) {
  Stage s;
  s.launch(2, {1, 6}, {}, 12);
  s.tree.process_frame(1.0);  // well into the badge's entrance
  EXPECT_TRUE(s.effect->combo().is_visible());
  EXPECT_TRUE(s.effect->combo_number().is_visible());
  EXPECT_EQ(s.effect->combo_number().letter_count(), 2);
  const std::vector<Color>& p = s.effect->current_palette();
  ASSERT_EQ(p.size(), 6u);
  for (const Caption* caption :
       {&s.effect->title(), &s.effect->combo(), &s.effect->combo_number()})
    EXPECT_EQ(caption->paint_kind(), PaintKind::Opal);
  EXPECT_EQ(s.effect->title().colors().peach, opal::TINTS[1]);
  EXPECT_EQ(s.effect->combo_number().colors().cream, p[LIGHT].lightened(0.17f));
  EXPECT_EQ(s.effect->combo_number().colors().peach, p[MIDDLE].lightened(0.11f));
}

TEST(OpalClears, TheTitleGrowsWithTheTierAndFitsWithin520UnitsFromSevenLines) {
  const struct {
    int tier;
    float base, limit;
  } cases[] = {{1, 1.04f, 437}, {4, 1.178f, 479}, {6, 1.27f, 507}, {7, 1.316f, 520},
               {8, 1.362f, 520}};
  for (const auto& c : cases) {
    Stage s;
    s.launch(c.tier);
    const Caption& title = s.effect->title();
    EXPECT_FLOAT_EQ(title.type_scale(), std::min(c.base, c.limit / title.width())) << c.tier;
    EXPECT_LE(title.scaled_width(), c.limit + 1e-3f) << c.tier;
  }
  Stage eight;
  eight.launch(8);
  EXPECT_FLOAT_EQ(eight.effect->title().scaled_width(), 520.0f);  // "Achtfach!" is cut to fit
}

TEST(OpalClears, TheWordLandsThirteenUnitsLowAndEightPercentNarrowAndSettlesIn019Seconds) {
  Stage s;
  s.launch(3);
  const auto& effect = *s.effect;
  // The caption pose alone, on another caption (its resting scale divided out).
  auto* bare = s.tree.get_root()->make_child<Caption>();
  bare->set_caption("Dreifach!", 1.0f, 1000.0f);
  const struct {
    double t;
    float low, narrow;
  } cases[] = {{0.0, 13.0f, 0.92f}, {0.19, 0.0f, 1.0f}, {0.5, 0.0f, 1.0f}};
  for (const auto& c : cases) {
    s.effect->at(effect.word_time() + c.t);
    bare->pose(float(c.t) * 1.62f, 0.0f, 20.0f, false, false);
    const float k = effect.title().type_scale() / bare->type_scale();
    EXPECT_NEAR(effect.title().get_position().y, bare->get_position().y + c.low, 1e-3f) << c.t;
    EXPECT_NEAR(effect.title().get_scale().x, bare->get_scale().x * k * c.narrow, 1e-5f) << c.t;
    EXPECT_NEAR(effect.title().get_scale().y, bare->get_scale().y * k, 1e-5f) << c.t;
  }
}

TEST(OpalClears, FromSixLinesEveryRefractionComesBackWeakerAndNearerTheMiddle121SecondsLater) {
  const float edge = 250.0f, t = 1.6f, fade = 0.9f;
  for (const int tier : {5, 6, 8}) {
    const std::vector<opal::Refraction> all = opal::refractions(tier, edge, t, fade);
    const std::span<const opal::Glint> events = opal::glints(tier);
    ASSERT_EQ(all.size(), events.size() * (tier >= 6 ? 2u : 1u)) << tier;
    for (std::size_t k = 0; k < events.size(); ++k) {
      const opal::Refraction& first = all[k];
      EXPECT_FALSE(first.echo);
      EXPECT_FLOAT_EQ(first.origin.x, events[k].x * edge) << tier << " " << k;
      EXPECT_FLOAT_EQ(first.elapsed, t - events[k].start) << tier << " " << k;
      if (tier < 6) continue;
      const opal::Refraction& echo = all[events.size() + k];
      EXPECT_TRUE(echo.echo);
      EXPECT_EQ(echo.event, first.event);
      EXPECT_FLOAT_EQ(echo.origin.x, 0.87f * first.origin.x) << tier << " " << k;
      EXPECT_FLOAT_EQ(echo.origin.y, first.origin.y) << tier << " " << k;
      EXPECT_NEAR(echo.elapsed, first.elapsed - 1.21f, 1e-5f) << tier << " " << k;
      EXPECT_FLOAT_EQ(echo.opacity, fade * 0.36f) << tier << " " << k;
      EXPECT_FLOAT_EQ(echo.strength, first.strength * 0.74f) << tier << " " << k;
    }
  }
  EXPECT_EQ(opal::glints(8).size(), 5u);
  // Drawn: once the last of eight lines' refractions is over, only echoes throw sparks; five
  // lines have none by then.
  for (const int tier : {5, 8}) {
    Stage s;
    s.launch(tier);
    s.effect->at(s.effect->word_time() + 0.70 + 1.20 + 0.05);
    EXPECT_EQ(drawn(*s.effect).cores.empty(), tier == 5) << tier;
  }
}

TEST(OpalClears, RowsLightUpFirstThenColumnsEach0043SecondsAfterTheLineBeforeInTurnedDirections) {
  Stage s;
  s.launch(3, {6, 1}, {3});
  const std::vector<LaneAxis>& axes = s.effect->axes();
  ASSERT_EQ(axes.size(), 3u);
  EXPECT_FALSE(axes[0].vertical);
  EXPECT_FLOAT_EQ(axes[0].from.y, -176.0f + 6.5f * 74.0f);  // in the clear's order
  EXPECT_FALSE(axes[1].vertical);
  EXPECT_TRUE(axes[2].vertical);
  // Each line first shows 0.043 s after the one before and is dark again 0.60 s after that.
  std::vector<float> lit;
  for (std::size_t i = 0; i < axes.size(); ++i) {
    float at = -1.0f;
    for (float age = 0.0f; age < 1.0f && at < 0.0f; age += 0.0005f)
      if (opal::line_light(axes[i], int(i), age).shown) at = age;
    lit.push_back(at);
    EXPECT_NEAR(at - lit[0], 0.043f * float(i), 0.001f) << i;
    EXPECT_FALSE(opal::line_light(axes[i], int(i), 0.025f + 0.043f * float(i) + 0.60f).shown);
  }
  EXPECT_GT(lit[0], 0.025f);
  EXPECT_LT(lit[0], 0.05f);
  // Early in its sweep a line's light is near its start; every odd line starts at its end.
  const opal::LineLight even = opal::line_light(axes[0], 0, 0.025f + 0.08f);
  const opal::LineLight odd = opal::line_light(axes[1], 1, 0.025f + 0.043f + 0.08f);
  EXPECT_LT(even.glows[1].point.x, 0.0f);
  EXPECT_GT(odd.glows[1].point.x, 0.0f);
  EXPECT_EQ(even.glows[0].size, Vector2(125, 39));
  EXPECT_EQ(opal::line_light(axes[2], 2, 0.2f).glows[0].size, Vector2(39, 125));
  EXPECT_EQ(even.glows[1].palette_role, FOOT);
  EXPECT_EQ(even.glows[0].palette_role, MIDDLE);
}

TEST(OpalClears, TheLightEditionHasADarkerFaceDarkSparkCoresAndAWeakerSecondGlow) {
  Stage dark, light;
  light.effect->set_options({.light_edition = true});
  for (Stage* s : {&dark, &light}) s->launch(3);
  EXPECT_TRUE(light.effect->title().colors().peach.is_equal_approx(opal::TINTS[2].darkened(0.31f)));
  EXPECT_EQ(dark.effect->title().colors().peach, opal::TINTS[2]);
  // The swinging glow is the one 98 units tall; the same moment in both editions.
  const double age = dark.effect->word_time() + 0.12 + 0.30;
  float swing[2] = {0, 0};
  float core_light[2] = {0, 0};
  int index = 0;
  for (Stage* s : {&dark, &light}) {
    s->effect->at(age);
    const Drawn d = drawn(*s->effect);
    for (const testing::DrawnSpot& glow : d.glows)
      if (std::abs(glow.rect.size.y - 98.0f) < 1e-3f) swing[index] = glow.modulate.a;
    ASSERT_FALSE(d.cores.empty());
    core_light[index] = d.cores[0].colors[0].luminance();
    ++index;
  }
  ASSERT_GT(swing[0], 0.0f);
  EXPECT_NEAR(swing[1] / swing[0], 0.12f / 0.20f, 1e-4f);
  // Each core's tone is the same spectral light: lightened on the dark board, darkened on light.
  EXPECT_GT(core_light[0], core_light[1] + 0.3f);
}

TEST(OpalClears, ALaunchWhileRunningStartsOverAndWithoutABoardNothingOfItsOwnIsDrawn) {
  Stage s;
  s.launch(5, {0, 1, 2, 3, 4});
  s.tree.process_frame(1.3);
  ASSERT_GT(s.effect->age(), 1.0);
  s.launch(2, {}, {0, 7});
  EXPECT_DOUBLE_EQ(s.effect->age(), 0.0);
  EXPECT_EQ(s.effect->tier(), 2);
  EXPECT_EQ(s.effect->axes().size(), 2u);
  EXPECT_DOUBLE_EQ(s.effect->remaining_time(), 2.39);
  s.effect->launch_tier(6, 2, Rect2(0, 0, 0, 0), std::vector<std::int32_t>{1},
                        std::vector<std::int32_t>{}, 74.0f);
  s.effect->at(1.0);
  EXPECT_TRUE(s.effect->draw_commands().empty());
  EXPECT_GT(s.effect->title().glyph(0).opacity, 0.9f);
}

}  // namespace
}  // namespace line_clears
