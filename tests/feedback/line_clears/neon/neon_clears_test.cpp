// The neon clear as the dispatcher launches it: the palette from the edition and the tier, the
// charge that runs along the word (backwards at tiers 4 and 6, and back again at 7 and 8), the
// discharges of a tier with their timing, and the weaker lights of the light editions.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "clear_stage.hpp"
#include "feedback/line_clears/effect_table.hpp"
#include "feedback/line_clears/neon/neon_clears.hpp"
#include "drawn_glow_spots.hpp"

namespace line_clears {
namespace {

constexpr std::array<double, 8> kLifetimes = {1.91, 2.31, 2.59, 2.78, 2.98, 3.17, 3.41, 3.72};
constexpr std::array<double, 8> kWordTimes = {0.22, 0.26, 0.29, 0.31, 0.33, 0.34, 0.36, 0.39};

using Stage = testing::Stage<NeonClears>;

// `tier` lines at combo 4 on an edition, with the accent its fixture carries.
void launch(Stage& s, int tier, int edition = 0, bool light = false) {
  EffectOptions options;
  options.edition = edition;
  options.fixture_accent = std::array<Color, 4>{Color::hex_rgb(0xBCFF24), Color::hex_rgb(0xFF168F),
                                                Color::hex_rgb(0x00DEFF),
                                                Color::hex_rgb(0xFF7117)}[std::size_t(edition)];
  options.light_edition = light;
  s.effect->set_options(options);
  s.launch_alternating(tier, 4);
}

std::vector<testing::DrawnSpot> drawn_glows(const NeonClears& effect) {
  return testing::drawn_spots(effect);
}

TEST(NeonTables, TheHueMixGrowsWithTheTierWhileCoreAndAccentStay) {
  EXPECT_FLOAT_EQ(neon::hue_mix(1), 0.20f);
  EXPECT_FLOAT_EQ(neon::hue_mix(8), 0.56f);
  const Color accent = Color::hex_rgb(0xBCFF24);
  const std::array<Color, 6> one = neon::palette(accent, 0, 1, false);
  const std::array<Color, 6> eight = neon::palette(accent, 0, 8, false);
  EXPECT_EQ(one[0], eight[0]);
  EXPECT_EQ(one[1], accent);
  EXPECT_EQ(eight[1], accent);
  EXPECT_EQ(one[5], neon::SECONDARY[0]);
  const Color charged1 = accent.lerp(neon::SECONDARY[0], 0.20f);
  EXPECT_EQ(one[2].to_html(), charged1.darkened(0.16f).to_html());
  const Color charged8 = accent.lerp(neon::SECONDARY[0], 0.56f);
  EXPECT_EQ(eight[3].to_html(), charged8.darkened(0.56f).to_html());
  EXPECT_EQ(neon::palette(accent, 0, 1, true)[2].to_html(), charged1.darkened(0.28f).to_html());
}

TEST(NeonTables, TheChargeRunsBackwardsAtFourAndSixAndReturnsAtSevenAndEight) {
  const float centre = 360.0f, edge = 200.0f;
  for (int tier = 1; tier <= 8; ++tier) {
    const float early = neon::charge_drive(tier, 0.10f, centre, edge).hot_spot;
    const float later = neon::charge_drive(tier, 0.50f, centre, edge).hot_spot;
    const bool backwards = tier == 4 || tier == 6;
    if (tier <= 6) {
      EXPECT_EQ(later < early, backwards) << tier;
    } else {
      // Across to the right, then back past the centre to one edge left of it, glowing again.
      EXPECT_GT(later, early);
      const neon::Charge back = neon::charge_drive(tier, 1.24f, centre, edge);
      EXPECT_NEAR(back.hot_spot, centre - edge, 1e-3f);
      float most = 0.0f;
      for (float t = 0.9f; t < 1.3f; t += 0.01f)
        most = std::max(most, neon::charge_drive(tier, t, centre, edge).charge);
      EXPECT_NEAR(most, 0.89f, 0.01f);
    }
  }
  EXPECT_EQ(neon::charge_drive(3, 1.3f, centre, edge).charge, 0.0f);
  EXPECT_EQ(neon::charge_drive(3, -0.2f, centre, edge).clock, 0.0f);
}

TEST(NeonTables, EveryDischargeStartsInTimeAndEndsBeforeTheClosingFade) {
  for (int tier = 1; tier <= 8; ++tier) {
    const std::span<const neon::Cue> cues = neon::cues(tier);
    EXPECT_EQ(int(cues.size()), tier);
    for (std::size_t j = 0; j < cues.size(); ++j) {
      EXPECT_LE(cues[j].start, 0.72f);
      const double ends = kWordTimes[std::size_t(tier - 1)] + cues[j].start +
                          neon::discharge_duration(tier, int(j));
      EXPECT_LT(ends, kLifetimes[std::size_t(tier - 1)] - 0.60) << tier << " " << j;
    }
  }
}

TEST(NeonClears, OneLineGivesOneDischargeThatLeavesLeftOfCentreAndArcsDown) {
  Stage s;
  launch(s, 1);
  EXPECT_EQ(s.effect->title().letter_count(), 7);
  EXPECT_FALSE(s.effect->combo().is_visible());
  EXPECT_EQ(s.effect->title().paint_kind(), PaintKind::Neon);
  EXPECT_EQ(s.effect->title().colors().peach, Color::hex_rgb(0xBCFF24).lightened(0.22f));
  const neon::Cue& cue = neon::cues(1)[0];
  const float edge = s.effect->edge();
  const Vector2 centre = s.effect->title().get_position() + Vector2(0.0f, 12.0f);
  const neon::Discharge before =
      neon::discharge(cue, 0, 1, 0, Color::hex_rgb(0xBCFF24), 0.119f - 0.12f, 1.0f, centre, edge);
  const neon::Discharge start =
      neon::discharge(cue, 0, 1, 0, Color::hex_rgb(0xBCFF24), 0.001f, 1.0f, centre, edge);
  const neon::Discharge middle =
      neon::discharge(cue, 0, 1, 0, Color::hex_rgb(0xBCFF24), 0.36f, 1.0f, centre, edge);
  EXPECT_FALSE(before.shown);
  ASSERT_TRUE(start.shown && middle.shown);
  EXPECT_NEAR(start.crest.x, centre.x - 0.42f * edge, 0.1f);
  EXPECT_NEAR(start.crest.y, centre.y + 37.0f, 0.5f);
  EXPECT_GT(middle.crest.y, start.crest.y + 10.0f);  // downward
  // Drawn: the ignition glow, the head and its five tail spots, then two sparks with their glows.
  s.effect->at(s.effect->word_time() + 0.12 + 0.36);
  EXPECT_EQ(drawn_glows(*s.effect).size(), 1u + 1u + 5u + 2u);
}

TEST(NeonClears, LightEditionsDrawWeakerLightsAndDarkerHighlights) {
  for (const bool light : {false, true}) {
    Stage s;
    launch(s, 1, light ? 1 : 0, light);
    s.effect->at(s.effect->word_time() + 0.12 + 0.36);
    const std::vector<testing::DrawnSpot> glows = drawn_glows(*s.effect);
    ASSERT_GE(glows.size(), 2u);
    // Ignition at full strength by now; the head at its loop opacity (1 in mid-run).
    EXPECT_NEAR(glows[0].modulate.a, light ? 0.29f : 0.48f, 1e-3f);
    EXPECT_NEAR(glows[1].modulate.a, light ? 0.69f : 0.88f, 1e-3f);
    EXPECT_EQ(s.effect->light_edition(), light);
  }
}

TEST(NeonClears, TheOptionsClampTheEditionAndTheDispatcherMakesIt) {
  Stage s;
  EffectOptions options;
  options.edition = 9;
  s.effect->set_options(options);
  EXPECT_EQ(s.effect->edition(), 3);
  s.effect->set_options({});
  EXPECT_EQ(s.effect->edition(), 3);
  const EffectEntry& entry = effect_table().at(1);
  EXPECT_EQ(entry.family, EffectFamily::Chrome);
  EXPECT_NE(dynamic_cast<NeonClears*>(entry.make().get()), nullptr);
}

}  // namespace
}  // namespace line_clears
