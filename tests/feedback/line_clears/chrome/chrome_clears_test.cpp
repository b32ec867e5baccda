// The Chrome clear as the dispatcher launches it: the palette from the tier's silver, the word
// alone for one line, the chrome letters and their fit, the settle, the landing light and hop,
// the flashes along the cleared lines, the bursts and the run time of every tier.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "clear_stage.hpp"
#include "feedback/chrome_glyph_metrics.hpp"
#include "feedback/line_clears/chrome/chrome_clears.hpp"
#include "feedback/line_clears/effect_table.hpp"
#include "feedback/line_clears/lettering/lettering_atlases.hpp"

namespace line_clears {
namespace {

using testing::kFrame;
using Stage = testing::Stage<ChromeClears>;

int chrome_width(char32_t code) {
  const feedback::GlyphRegion* cell =
      feedback::find_glyph(feedback::chrome_glyph_metrics::GLYPHS, code);
  return cell ? cell->width : -1;
}

TEST(ChromeTables, TheTierOnePaletteComesFromItsSilver) {
  const std::array<Color, 6> p = chrome::palette(chrome::SILVERS[0]);
  const char* expected[] = {"#edf2f7", "#bbc4ce", "#6f747a", "#787d83", "#2e3032", "#f8fafc"};
  for (std::size_t i = 0; i < p.size(); ++i) EXPECT_EQ(p[i].to_html(), expected[i]) << i;
}

TEST(ChromeTables, TheSettleKeepsAFractionOfThePose) {
  // Letter 2 of a word 100 wide rests at pen 40, so its resting x is -10.
  const chrome::LetterSettle s = chrome::settle_letter({{30.0f, 10.0f}, 0.5f, {0.9f, 0.1f}}, 40.0f,
                                                       100.0f);
  EXPECT_FLOAT_EQ(s.position.x, -10.0f + 0.24f * 40.0f);
  EXPECT_FLOAT_EQ(s.position.y, 2.0f);
  EXPECT_FLOAT_EQ(s.rotation, 0.065f);
  EXPECT_FLOAT_EQ(s.scale.x, 0.5f + 0.4f * 0.26f);
  EXPECT_FLOAT_EQ(s.scale.y, 0.5f - 0.4f * 0.26f);
  // A letter at rest stays where it is.
  const chrome::LetterSettle rest = chrome::settle_letter({{-10.0f, 0.0f}, 0.0f, {0.5f, 0.5f}},
                                                          40.0f, 100.0f);
  EXPECT_FLOAT_EQ(rest.position.x, -10.0f);
  EXPECT_FLOAT_EQ(rest.scale.x, 0.5f);
}

TEST(ChromeTables, TheLandingLightGrowsWithTheTierAndTheTopTiersHop) {
  float peak1 = 0, peak7 = 0;
  for (float t = 0.0f; t < 0.7f; t += 0.001f) {
    peak1 = std::max(peak1, chrome::landing_light(1, t));
    peak7 = std::max(peak7, chrome::landing_light(7, t));
  }
  EXPECT_NEAR(peak1, 0.15f, 1e-3f);
  EXPECT_NEAR(peak7, 1.0f, 1e-3f);
  EXPECT_NEAR(chrome::landing_light(8, 0.38f), 1.0f, 1e-5f);
  EXPECT_EQ(chrome::landing_light(4, 0.2f), 0.0f);
  EXPECT_EQ(chrome::landing_hop(6), 0.0f);
  EXPECT_EQ(chrome::landing_hop(7), 3.0f);
  EXPECT_EQ(chrome::landing_hop(8), 6.0f);
}

TEST(ChromeTables, FlashesRunFromTheStartOnEvenLanesAndBackOnOddOnes) {
  const LaneAxis row{{-295.0f, 37.0f}, {295.0f, 37.0f}, false};
  const LaneAxis column{{-258.0f, -176.0f}, {-258.0f, 414.0f}, true};
  // Just after each lane begins the flash stands near its start; late in it, near its end.
  const chrome::LaneFlash even_early = chrome::lane_flash(row, 0, 0.028f + 0.06f);
  const chrome::LaneFlash even_late = chrome::lane_flash(row, 0, 0.028f + 0.45f);
  const chrome::LaneFlash odd_early = chrome::lane_flash(column, 1, 0.067f + 0.06f);
  const chrome::LaneFlash odd_late = chrome::lane_flash(column, 1, 0.067f + 0.45f);
  ASSERT_TRUE(even_early.shown && even_late.shown && odd_early.shown && odd_late.shown);
  EXPECT_LT(even_early.point.x, -200.0f);
  EXPECT_GT(even_late.point.x, 200.0f);
  EXPECT_GT(odd_early.point.y, 300.0f);
  EXPECT_LT(odd_late.point.y, -100.0f);
  EXPECT_EQ(even_early.size, Vector2(207.0f, 52.0f));
  EXPECT_EQ(odd_early.size, Vector2(52.0f, 207.0f));
  // Nothing before the lane's turn or once it has died away.
  EXPECT_FALSE(chrome::lane_flash(row, 3, 0.10f).shown);
  EXPECT_FALSE(chrome::lane_flash(row, 0, 0.60f).shown);
}

TEST(ChromeTables, AGlintClearOfAFlakeCoversNoneOfItsPixels) {
  // Every corner of a flake's body and shadow, as draw_flake sets them, a pixel of antialiasing
  // round them, against a glint square just beyond the reach the drawing keeps clear.
  const float side = 30.0f;
  for (const float strength : {0.6f, 1.04f}) {
    for (int i = 0; i < chrome::MOST_FLAKES_PER_BURST; ++i) {
      for (float e = 0.02f; e < 1.2f; e += 0.1f) {
        const chrome::FlakePose f = chrome::flake_pose({}, e, 1.0f, strength, 3, i);
        if (!f.shown) continue;
        const Vector2 scale = Vector2(0.24f + 0.76f * std::abs(f.flip), 0.86f) * f.size;
        float extent = 0.0f;
        for (const Vector2 at : {Vector2(), Vector2(1.1f, 1.7f)}) {
          for (const Vector2 c : chrome::FLAKE_SHAPE) {
            const Vector2 p = at + (c * scale).rotated(f.angle);
            extent = std::max({extent, std::abs(p.x), std::abs(p.y)});
          }
        }
        for (const Vector2 dir : {Vector2(1.0f, 0.0f), Vector2(0.0f, -1.0f), Vector2(0.7f, 0.7f)}) {
          // The glint's nearest side one pixel beyond the flake's extent and its fringe...
          const Vector2 touching = f.point + dir * (extent + 1.0f + side / 2.0f - 0.01f);
          EXPECT_TRUE(chrome::glint_touches_flake(touching, side, f)) << i << " " << e;
        }
        // ...and one far away.
        EXPECT_FALSE(chrome::glint_touches_flake(f.point + Vector2(side + 40.0f, 0.0f), side, f));
      }
    }
  }
}

TEST(ChromeClears, OneLineShowsSauberAloneInTheTierOneSilver) {
  Stage s;
  s.launch(1, {2}, {}, 9);
  EXPECT_DOUBLE_EQ(s.effect->bonus_time(), 0.95);
  EXPECT_EQ(s.effect->title().letter_count(), 7);
  EXPECT_FALSE(s.effect->combo().is_visible());
  EXPECT_FALSE(s.effect->combo_number().is_visible());
  ASSERT_EQ(s.effect->current_palette().size(), 6u);
  EXPECT_EQ(s.effect->current_palette()[0].to_html(), "#edf2f7");
  EXPECT_EQ(s.effect->title().paint_kind(), PaintKind::Chrome);
  EXPECT_EQ(s.effect->title().colors().peach.to_html(), "#bbc4ce");
  s.launch(2);
  EXPECT_TRUE(s.effect->combo().is_visible());
  EXPECT_TRUE(s.effect->combo_number().is_visible());
}

TEST(ChromeClears, EveryTierRunsForItsHoldAndARelaunchStartsOver) {
  for (int tier = 1; tier <= 8; ++tier) {
    Stage s;
    s.launch(tier);
    EXPECT_DOUBLE_EQ(s.effect->end_time(), chrome::HOLDS[std::size_t(tier - 1)]);
    EXPECT_NEAR(s.run_to_end(), chrome::HOLDS[std::size_t(tier - 1)], 1.5 * kFrame) << tier;
    EXPECT_FALSE(s.effect->is_visible());
    EXPECT_DOUBLE_EQ(s.effect->remaining_time(), 0.0);
  }
  Stage s;
  s.launch(4);
  for (int i = 0; i < 60; ++i) s.tree.process_frame(kFrame);
  s.launch(4);
  EXPECT_DOUBLE_EQ(s.effect->age(), 0.0);
  EXPECT_NEAR(s.effect->remaining_time(), 2.78, 1e-9);
}

TEST(ChromeClears, TitlesTakeEveryLetterFromTheChromeImageAndKeepWithinTheirLimit) {
  Stage s;
  for (int tier = 1; tier <= 8; ++tier) {
    s.launch(tier);
    const Caption& title = s.effect->title();
    const std::u32string codes = feedback::code_points(WORDS[std::size_t(tier - 1)]);
    ASSERT_EQ(title.letter_count(), int(codes.size()));
    float width = 0.0f;
    for (int k = 0; k < title.letter_count(); ++k) {
      EXPECT_EQ(int(title.glyph(k).region.size.x), chrome_width(codes[std::size_t(k)])) << tier;
      EXPECT_FLOAT_EQ(title.rest(k), width);
      width += (float(chrome_width(codes[std::size_t(k)])) - 76.0f - 3.0f) / 2.0f;
    }
    EXPECT_FLOAT_EQ(title.width(), width);
    EXPECT_LE(title.scaled_width() * chrome::EXTENDED_WIDTH,
              chrome::title_width_limit(tier) + 1e-3f);
  }
  // V and ü: letter 0 of "Vierfach!" and letter 1 of "Fünffach!" show the chrome cells.
  s.launch(4);
  EXPECT_EQ(s.effect->title().glyph(0).region.size.x, 153.0f);
  const std::shared_ptr<engine::Texture> chrome_atlas = s.effect->title().glyph(0).atlas;
  s.launch(5);
  EXPECT_EQ(s.effect->title().glyph(1).region.size.x, 147.0f);
  EXPECT_EQ(s.effect->title().glyph(1).atlas, chrome_atlas);
  EXPECT_EQ(s.effect->combo().glyph(0).atlas, chrome_atlas);
}

TEST(ChromeClears, TheComboNumberKeepsItsScaleUntilItIsTooWide) {
  Stage s;
  s.launch(3, {1, 3, 5}, {}, 999);
  EXPECT_FLOAT_EQ(s.effect->combo_number().type_scale(), 0.69f);
  s.launch(3, {1, 3, 5}, {}, 123456);
  EXPECT_LT(s.effect->combo_number().type_scale(), 0.69f);
  EXPECT_NEAR(s.effect->combo_number().scaled_width() * chrome::EXTENDED_WIDTH, 160.0f, 1e-3f);
  // The stretched word and number stand 16 units apart.
  const Caption& word = s.effect->combo();
  const Caption& number = s.effect->combo_number();
  const float word_right = word.get_position().x + word.scaled_width() * 1.58f / 2.0f;
  const float number_left = number.get_position().x - number.scaled_width() * 1.58f / 2.0f;
  EXPECT_NEAR(number_left - word_right, 16.0f, 1e-3f);
}

TEST(ChromeClears, TheSettledWordStandsStretchedAndLandsWithItsLight) {
  Stage s;
  s.launch(8, {0, 2, 4, 6}, {1, 3, 5, 7});
  const double t0 = s.effect->word_time();
  s.effect->at(t0 + 1.0);  // long after the landing: at rest
  const Caption& title = s.effect->title();
  EXPECT_NEAR(title.get_scale().x / title.get_scale().y, 1.58f, 1e-4f);
  for (int k = 0; k < title.letter_count(); ++k) {
    EXPECT_NEAR(title.glyph(k).rotation, 0.13f * LETTER_TILT[std::size_t(k % 7)], 1e-4f) << k;
  }
  const float rest_y = title.get_position().y;
  s.effect->at(t0 + 0.38);  // the bump's peak: the hop and the full landing light
  EXPECT_NEAR(title.get_position().y, rest_y - 6.0f, 0.5f);
  const engine::ShaderValue* light = title.paint().get_shader_parameter("bounce_light");
  ASSERT_NE(light, nullptr);
  EXPECT_FLOAT_EQ(std::get<float>(*light), 1.0f);
}

TEST(ChromeClears, TheBurstsAndFlashesAreBoundedAndDrawNothingWithoutABoard) {
  Stage s;
  s.launch(8, {0, 2, 4, 6}, {1, 3, 5, 7});
  std::size_t most = 0;
  for (double age = 0.0; age < 3.7; age += 0.05) {
    s.effect->at(age);
    most = std::max(most, s.effect->draw_commands().size());
  }
  // 8 lanes of 2 spots, 2 glows, 6 bursts of 2 snaps and 21 flakes of up to 5 commands.
  EXPECT_GT(most, 20u);
  EXPECT_LE(most, 8u * 2 + 2 + 6 * (2 + 21 * 5));
  s.effect->launch_tier(3, 2, Rect2(), std::vector<std::int32_t>{1}, {}, 74.0f);
  s.effect->at(0.6);
  EXPECT_TRUE(s.effect->draw_commands().empty());
}

// Its words are laid out in the main atlas and then wear chrome letters only: the effect keeps
// the main atlas itself, or every word after the first decoded it again on the game thread.
TEST(ChromeClears, KeepsTheMainAtlasItsWordsAreLaidOutIn) {
  Stage s;
  s.launch(8);
  const std::weak_ptr<engine::Texture> main = lettering_atlas_taken(LetteringAtlas::Main);
  ASSERT_FALSE(main.expired());
  for (int tier : {5, 1, 8}) {
    s.launch(tier);
    EXPECT_EQ(lettering_atlas_taken(LetteringAtlas::Main), main.lock()) << tier;
  }
}

TEST(ChromeClears, TheDispatcherMakesItForTheChromeLook) {
  const EffectEntry& entry = effect_table().at(5);
  EXPECT_EQ(entry.family, EffectFamily::Chrome);
  std::unique_ptr<LineClearEffect> made = entry.make();
  EXPECT_NE(dynamic_cast<ChromeClears*>(made.get()), nullptr);
  // The time left it reports runs on the same holds as the effect.
  for (int tier = 1; tier <= 8; ++tier)
    EXPECT_DOUBLE_EQ(family_lifetime(EffectFamily::Chrome, tier), chrome::HOLDS[std::size_t(tier - 1)]);
}

}  // namespace
}  // namespace line_clears
