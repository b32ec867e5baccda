// The combo energy's pure models: the vignette's target and tint, the ring's breath, the
// satisfaction pool's limits and the score heart's beat.

#include <gtest/gtest.h>

#include <cmath>

#include "feedback/energy/satisfaction_model.hpp"
#include "feedback/energy/score_heart_model.hpp"
#include "feedback/energy/visual_energy.hpp"
#include "themes/catalog/theme_catalog.hpp"

namespace feedback::energy {
namespace {

using engine::Color;

// The target stays 0 up to combo 1, jumps to about 0.16 at combo 2 and is full by 78; combo 150
// checks that it stays clamped at 1.
TEST(VignetteModel, TargetByCombo) {
  struct Case {
    int combo;
    float target;
  };
  for (const Case c : {Case{0, 0.0f}, {1, 0.0f}, {2, 0.16f}, {10, 0.19f}, {20, 0.29f},
                       {40, 0.59f}, {60, 0.88f}, {78, 1.0f}, {150, 1.0f}}) {
    EXPECT_NEAR(VignetteModel::target(c.combo, true), c.target, 0.01f) << "combo " << c.combo;
  }
  // The second argument gates the whole curve: combo 40 gives about 0.59 with it and exactly 0
  // without.
  EXPECT_EQ(VignetteModel::target(40, false), 0.0f);
}

TEST(VignetteModel, EasesWhileMovingAndDropsAtOnceOnLeavingPlay) {
  const themes::BoardLook& look = themes::BOARD_LOOKS[0];
  VignetteModel v;
  EXPECT_TRUE(v.step(0.016, true, true, 40, 0, look));
  EXPECT_GT(v.energy, 0.0f);
  EXPECT_LT(v.energy, 0.59f);
  // Each 0.5 s step is cut to 0.1 s, so the loop covers 20 s of easing, ample for the energy to
  // settle on its target.
  for (int i = 0; i < 200; ++i) v.step(0.5, true, true, 40, 0, look);  // steps count 0.1 s
  EXPECT_NEAR(v.energy, 0.59f, 0.01f);
  EXPECT_TRUE(v.visible());
  v.step(0.016, true, false, 40, 0, look);
  EXPECT_EQ(v.energy, 0.0f);
  EXPECT_FALSE(v.visible());
  // Without motion the target holds at once, and the heart's beat is ignored.
  v.step(0.016, false, true, 78, 0, look);
  // One 16 ms step goes from 0 to the full target of combo 78, where the eased path would still be
  // on its way.
  EXPECT_FLOAT_EQ(v.energy, 1.0f);
  EXPECT_FLOAT_EQ(v.strength(false, 1.0f, 0.0f), 0.77f);
  EXPECT_FLOAT_EQ(v.strength(true, 1.0f, 0.5f), 1.1f);
}

TEST(VignetteModel, TintFollowsTheLook) {
  themes::BoardLook dark = themes::BOARD_LOOKS[1];
  dark.light = false;
  dark.plush = false;
  EXPECT_EQ(vignette_tint(dark), dark.accent);
  themes::BoardLook light = dark;
  light.light = true;
  EXPECT_EQ(vignette_tint(light), dark.accent.darkened(0.22f));
  // The copy keeps its light flag set, so this case also proves that plush takes precedence over
  // light.
  themes::BoardLook plush = light;
  plush.plush = true;
  EXPECT_EQ(vignette_tint(plush), Color::hex_rgb(0xCA2578));
  // A look change restarts the energy from 0 with the new tint.
  VignetteModel v;
  for (int i = 0; i < 50; ++i) v.step(0.1, true, true, 30, 1, dark);
  EXPECT_GT(v.energy, 0.2f);
  // A zero time step leaves no room for easing, so the energy must read exactly 0 after the look
  // id goes from 1 to 3.
  EXPECT_TRUE(v.step(0.0, true, true, 30, 3, plush));
  EXPECT_EQ(v.energy, 0.0f);
  EXPECT_EQ(v.tint, Color::hex_rgb(0xCA2578));
}

TEST(BorderBreath, BreathesOnceEverySixAndAQuarterSecondsAtRest) {
  BorderBreathModel ring;
  ring.configure(true, true, 0);
  double elapsed = 0.0;
  float previous = ring.phase;
  while (true) {
    ring.tick(1.0 / 120.0);
    elapsed += 1.0 / 120.0;
    // The phase only grows within a breath, so the first drop marks the wrap.
    if (ring.phase < previous) break;  // wrapped: one breath
    previous = ring.phase;
    // Ends the test if the phase never wraps, which would otherwise loop forever.
    ASSERT_LT(elapsed, 10.0);
  }
  // 6.25 s is 750 ticks of 1/120 s; the tolerance is a little over two ticks, as the wrap is only
  // noticed at a tick's end.
  EXPECT_NEAR(elapsed, 6.25, 0.02);
  EXPECT_EQ(ring.energy, 0.0f);
}

TEST(BorderBreath, StillRingAndCappedSteps) {
  BorderBreathModel ring;
  ring.configure(true, true, 100);
  ring.tick(5.0);  // counts 0.08 s
  // The energy eases exponentially at rate 3 towards 1.85: 0.08 s gives 1.85 * (1 - e^-0.24),
  // about 0.39, while an uncapped 5 s would land almost on 1.85.
  EXPECT_NEAR(ring.energy, 1.85f * (1.0f - std::exp(-3.0f * 0.08f)), 1e-4f);
  const float energy = ring.energy, phase = ring.phase;
  ring.configure(true, false, 100);
  EXPECT_FALSE(ring.running());
  // A tick on a still ring must leave the stored energy and phase alone; the exact comparisons
  // after resuming depend on it.
  ring.tick(1.0);
  EXPECT_EQ(ring.shader_energy(), 0.0f);
  EXPECT_FLOAT_EQ(ring.shader_phase(), BorderBreathModel::kStillPhase);
  EXPECT_NEAR(BorderBreathModel::gain(0.0f, BorderBreathModel::kStillPhase), 0.028f * 0.76f, 1e-6f);
  // It resumes from the smoothed values it kept.
  ring.configure(true, true, 100);
  EXPECT_EQ(ring.energy, energy);
  EXPECT_EQ(ring.phase, phase);
}

TEST(BoardGlow, LooksThatLightTheirOwnBoard) {
  themes::BoardLook plain = themes::BOARD_LOOKS[0];
  plain.clay = false;
  themes::BoardLook clay = plain;
  clay.clay = true;
  EXPECT_TRUE(look_wears_board_glow(0, plain));
  EXPECT_TRUE(look_wears_board_glow(kGlitchLook, plain));
  EXPECT_FALSE(look_wears_board_glow(kRetroLook, plain));
  EXPECT_FALSE(look_wears_board_glow(kLumenLook, plain));
  EXPECT_FALSE(look_wears_board_glow(kPencilLook, plain));
  // Id 0 passes with the plain look above, so the clay flag alone turns the glow off here.
  EXPECT_FALSE(look_wears_board_glow(0, clay));
}

TEST(SatisfactionModel, BurstsFillThePoolUpToItsLimit) {
  SatisfactionModel pool(7);
  pool.configure(true, false);
  EXPECT_EQ(pool.burst({100, 100}, Color(1, 0, 0, 1), 0, 200), 200);
  // A burst returns how many particles it really added: after 200 only 24 of these 40 fit, which
  // puts the limit at 224.
  EXPECT_EQ(pool.burst({100, 100}, Color(1, 0, 0, 1), 0, 40), 24);
  EXPECT_EQ(pool.burst({100, 100}, Color(1, 0, 0, 1), 0, 40), 0);
  EXPECT_EQ(int(pool.particles().size()), SatisfactionModel::LIMIT);
  // Leaving play empties it and refuses bursts.
  pool.configure(false, false);
  EXPECT_TRUE(pool.particles().empty());
  EXPECT_EQ(pool.burst({100, 100}, Color(1, 0, 0, 1), 0, 10), 0);
}

TEST(SatisfactionModel, ReducedMotionMakesTwoStillShortParticles) {
  SatisfactionModel pool(11);
  pool.configure(true, true);
  // The requested 40 are cut to 2 under reduced motion.
  EXPECT_EQ(pool.burst({50, 60}, Color(0, 1, 0, 1), 3, 40, 1.0f), 2);
  for (const SatisfactionParticle& p : pool.particles()) {
    EXPECT_EQ(p.v.x, 0.0f);
    EXPECT_EQ(p.v.y, 0.0f);
    EXPECT_FLOAT_EQ(p.life, 0.16f);
  }
  const engine::Vector2 start = pool.particles()[0].p;
  // The age is now 0.116 s, still under the 0.16 s life, so the particle can be read by index on
  // the next line.
  pool.tick(0.1);
  EXPECT_EQ(pool.particles()[0].p.x, start.x);
  pool.tick(0.1);  // 0.016 + 0.2 > 0.16
  EXPECT_FALSE(pool.running());
}

TEST(SatisfactionModel, InstanceCarriesProgressAndLookTag) {
  SatisfactionParticle p;
  p.p = {10, 20};
  p.age = 0.25f;
  p.life = 0.5f;
  p.size = 8.0f;
  p.tint = Color(0.2f, 0.4f, 0.6f, 1.0f);
  p.theme = 7;
  p.seed = 0.3f;
  const SatisfactionInstance i = SatisfactionModel::instance_of(p);
  EXPECT_FLOAT_EQ(i.half_side, 8.0f * 0.8f);
  EXPECT_FLOAT_EQ(i.color.a, 0.82f);
  EXPECT_FLOAT_EQ(i.custom.r, 0.5f);
  // The tag travels as (theme + 1) / 12: 7 becomes 8/12, and rounding before subtracting 1 absorbs
  // the float error. The shift by one lets -1 travel as 0.
  EXPECT_EQ(int(std::lround(12.0f * i.custom.g)) - 1, 7);
  // The toybox tag -1 survives the encoding.
  p.theme = -1;
  EXPECT_EQ(int(std::lround(12.0f * SatisfactionModel::instance_of(p).custom.g)) - 1, -1);
}

TEST(ScoreHeartModel, RestingBeat) {
  EXPECT_FLOAT_EQ(ScoreHeartModel::beat_rate(0), 0.74f);
  EXPECT_NEAR(ScoreHeartModel::beat_rate(10), 1.09f, 0.01f);
  EXPECT_NEAR(ScoreHeartModel::beat_rate(100), 2.12f, 0.01f);
  // The rate levels off near 2.22 however high the combo; the extra 0.0001 allows for float
  // rounding.
  EXPECT_LT(ScoreHeartModel::beat_rate(100000), 2.2201f);
  // At combo 0 the peak of the main pulse swells the heart by 3.5 %.
  ScoreHeartModel heart;
  float peak = 1.0f;
  // Two seconds at 0.74 beats per second span about one and a half beats, so a full pulse falls
  // inside, and 2 ms steps sample its top closely enough for the tight tolerance.
  for (int i = 0; i < 1000; ++i) {
    heart.step(1.0 / 500.0, true, 0);
    peak = std::max(peak, heart.scale(0));
  }
  EXPECT_NEAR(peak, 1.035f, 0.0005f);
  EXPECT_NEAR(heart.clock, 2.0f, 1e-3f);
}

TEST(ScoreHeartModel, LongFramesCountFiftyMilliseconds) {
  ScoreHeartModel heart;
  heart.hit = 1.0f;
  heart.step(0.5, true, 0);
  EXPECT_NEAR(heart.clock, 0.05f, 1e-6f);
  EXPECT_NEAR(heart.phase, engine::kTau * 0.74f * 0.05f, 1e-5f);
  // The hit decays linearly by 3.3 per second, so the capped 0.05 s leaves 0.835.
  EXPECT_NEAR(heart.hit, 1.0f - 3.3f * 0.05f, 1e-5f);
}

TEST(ScoreHeartModel, ReducedMotionStandsStill) {
  ScoreHeartModel heart;
  heart.step(0.03, true, 20);
  // Set after the moving step so that it does not decay first; the still step then has a large
  // value to clear at once.
  heart.hit = 0.9f;
  heart.step(0.03, false, 20);
  EXPECT_EQ(heart.beat, 0.0f);
  EXPECT_EQ(heart.hit, 0.0f);
  EXPECT_EQ(heart.scale(20), 1.0f);
}

}  // namespace
}  // namespace feedback::energy
