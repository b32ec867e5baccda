/*
 * Computes the Chrome clear's timing, sizes, colours and flake poses as pure functions of tier,
 * age and index, so a frame can be redrawn at any age with the same result. A tier is clamped to a
 * table row, which picks its bursts. For each burst the drawing passes the time since its start to
 * burst_shown, then burst_snap for the glow and flake_pose for each flake. The poses then feed
 * glint_touches_flake, which decides batching, and flake_corners, which shades the metal.
 */
#include "feedback/line_clears/chrome/chrome_tables.hpp"

#include <algorithm>
#include <cmath>

#include "feedback/effect_math.hpp"
#include "feedback/line_clears/lettering/lettering_layout.hpp"
#include "feedback/line_clears/lettering/lettering_timeline.hpp"

namespace line_clears::chrome {
namespace {

using feedback::smoothstep;

// Each entry is x as a share of the caption edge, y in units, the start in seconds on the word's
// clock, and the strength. An entry's place in its list also turns its fan of flakes, so
// reordering changes the picture.
constexpr Reflection kTier1[] = {{-0.66f, -13, 0.07f, 0.61f}};
constexpr Reflection kTier2[] = {{-0.66f, -21, 0.09f, 0.72f}, {0.74f, 54, 0.26f, 0.74f}};
constexpr Reflection kTier3[] = {
    {-0.80f, 51, 0.08f, 0.69f}, {0.08f, 70, 0.21f, 0.75f}, {0.79f, -21, 0.39f, 0.81f}};
constexpr Reflection kTier4[] = {
    {-0.74f, -22, 0.08f, 0.79f}, {0.72f, 61, 0.26f, 0.86f}, {-0.29f, 63, 0.47f, 0.62f}};
constexpr Reflection kTier5[] = {
    {0.82f, -21, 0.07f, 0.83f}, {-0.74f, 49, 0.22f, 0.82f}, {0.19f, 75, 0.39f, 0.93f}};
constexpr Reflection kTier6[] = {{-0.80f, 54, 0.08f, 0.81f},
                                 {-0.36f, 72, 0.19f, 0.82f},
                                 {0.36f, 72, 0.32f, 0.94f},
                                 {0.78f, -24, 0.47f, 0.88f}};
constexpr Reflection kTier7[] = {{-0.72f, 61, 0.09f, 1.04f},
                                 {0.73f, -23, 0.30f, 1.12f},
                                 {0.39f, 79, 0.66f, 0.72f},
                                 {-0.64f, -20, 1.02f, 0.55f}};
constexpr Reflection kTier8[] = {{-0.74f, -17, 0.07f, 0.92f}, {0.74f, -23, 0.17f, 0.99f},
                                 {0.0f, 77, 0.34f, 1.39f},    {-0.69f, 62, 0.52f, 0.90f},
                                 {0.71f, 62, 0.66f, 0.94f},   {0.17f, 73, 1.07f, 0.64f}};
constexpr std::array<std::span<const Reflection>, TIERS> kReflections = {
    kTier1, kTier2, kTier3, kTier4, kTier5, kTier6, kTier7, kTier8};

// Zero at both ends of a flake's life, so flakes neither pop in nor vanish abruptly when
// flake_pose cuts them off.
float loop(float phase) {
  return smoothstep(0.0f, 0.15f, phase) * (1.0f - smoothstep(0.68f, 1.0f, phase));
}

}  // namespace

int row(int tier) {
  return std::clamp(tier, 1, TIERS) - 1;
}

double word_time(int tier) {
  // The word's clock starts WORD_ADVANCE before the reveal time that the combo captions count
  // from.
  return REVEALS[std::size_t(row(tier))] - WORD_ADVANCE;
}

float title_base_scale(int tier) {
  return 1.12f + 0.045f * float(row(tier));
}

float title_width_limit(int tier) {
  // Tier 6 gets 509 and tier 7 reaches 523, where the cap holds every higher tier.
  return std::min(523.0f, 439.0f + 14.0f * float(row(tier)));
}

int flakes_per_burst(int tier) {
  return 5 + 2 * (row(tier) + 1);
}

std::array<Color, 6> palette(Color silver) {
  // The order is a contract: flake_corners reads entries 1, 2, 4 and 5 by number, and the drawing
  // uses named indices.
  return {silver.lightened(0.52f), silver.darkened(0.14f), silver.darkened(0.49f),
          silver.darkened(0.45f),  silver.darkened(0.79f), silver.lightened(0.82f)};
}

float chrome_advance(float region_width) {
  return letter_advance(region_width, 38.0f, LETTER_TRACKING);
}

float chrome_type_scale(float width, float base_scale, float limit) {
  // Measures the word as stretched: at a stretch of 1.58, a 300 wide word must fit as 474.
  return type_scale_for(width * EXTENDED_WIDTH, base_scale, limit);
}

LetterSettle settle_letter(const LetterSettle& posed, float rest, float width) {
  LetterSettle out;
  // rest counts from the word's left end, so half the width is taken off to centre it. The letter
  // keeps 24 % of its sideways swing: 10 units off its rest becomes 2.4.
  out.position = {engine::lerpf(rest - width / 2.0f, posed.position.x, 0.24f),
                  posed.position.y * 0.20f};
  out.rotation = posed.rotation * 0.13f;
  // Letters rest at scale 0.5, so only the deviation from it is damped: 0.7 becomes 0.552.
  out.scale = {0.5f + (posed.scale.x - 0.5f) * 0.26f, 0.5f + (posed.scale.y - 0.5f) * 0.26f};
  return out;
}

float landing_impact(float t) {
  // The rise ends just where the fall begins, giving a single peak of 1 at 0.38.
  return smoothstep(0.30f, 0.38f, t) * (1.0f - smoothstep(0.38f, 0.54f, t));
}

float landing_light(int tier, float t) {
  return landing_impact(t) * std::min(1.0f, 0.15f * float(row(tier) + 1));
}

float landing_hop(int tier) {
  return tier == 7 ? 3.0f : tier >= 8 ? 6.0f : 0.0f;
}

std::span<const Reflection> reflections(int tier) {
  return kReflections[std::size_t(row(tier))];
}

LaneFlash lane_flash(const LaneAxis& axis, int index, float age) {
  LaneFlash flash;
  // Each further line starts 0.039 s later; index 2 begins at 0.106 s. Neighbouring lines run in
  // opposite directions.
  const float l = age - 0.028f - 0.039f * float(index);
  flash.intensity = smoothstep(0.0f, 0.09f, l) * (1.0f - smoothstep(0.22f, 0.53f, l));
  // Point and size are left unset here, so callers must test shown first.
  if (flash.intensity <= 0.01f) return flash;
  flash.shown = true;
  const float along = smoothstep(0.0f, 0.52f, l);
  flash.point = index % 2 == 0 ? axis.from.lerp(axis.to, along) : axis.to.lerp(axis.from, along);
  flash.size = axis.vertical ? Vector2(52.0f, 207.0f) : Vector2(207.0f, 52.0f);
  return flash;
}

bool burst_shown(float e, float opacity) {
  // The last flake ends by 0.064 + 1.0 = 1.064 s, so the 1.23 cutoff never cuts one short. Longer
  // delays or lives in flake_pose need it raised.
  return e > 0.0f && e < 1.23f && opacity > 0.01f;
}

BurstSnap burst_snap(float e, float opacity, float strength) {
  // The glow is gone by 0.38 s, while the flakes fly on.
  const float snap = smoothstep(0.0f, 0.06f, e) * (1.0f - smoothstep(0.078f, 0.38f, e));
  const float grow = smoothstep(0.0f, 0.20f, e);
  return {Vector2(151.0f, 101.0f) * strength * (0.78f + 0.36f * grow), snap * opacity * 0.95f,
          Vector2(63.0f, 48.0f) * strength, snap * opacity * 0.99f};
}

FlakePose flake_pose(Vector2 origin, float e, float opacity, float strength, int k, int i) {
  FlakePose flake;
  const float phi = (e - 0.016f * float(i % 5)) / (0.52f + 0.080f * float(i % 7));
  if (!(phi > 0.0f && phi < 1.0f)) return flake;
  flake.shown = true;
  // Successive flakes turn about 137.5° on, which spreads any number of them around the burst
  // without lining up.
  const float a = 2.39996f * float(i) + 1.82f * float(k);
  const float distance =
      (1.0f - std::pow(1.0f - phi, 3.1f)) * (32.0f + 8.8f * float(i % 6)) * strength;
  flake.point = origin + Vector2(std::cos(a), 0.70f * std::sin(a)) * distance +
                Vector2(0.0f, 22.0f * phi * phi);
  flake.flip = std::cos(a + phi * (10.0f + float(i % 4)));
  // Only a flake facing the light flashes; a negative flip gives 0, and with it no glint.
  flake.flash = smoothstep(0.30f, 0.94f, std::max(flake.flip, 0.0f));
  flake.alpha = opacity * loop(phi) * (0.74f + 0.25f * flake.flash);
  flake.size = (3.9f + 1.16f * float(i % 5)) * (0.66f + 0.48f * strength) * (1.0f - 0.25f * phi);
  flake.angle = a + 3.3f * phi;
  flake.dot = i % 6 == 0;
  return flake;
}

bool glint_touches_flake(Vector2 centre, float side, const FlakePose& flake) {
  // The outline's farthest corner lies 0.92 of the size out (and a dot's rim 0.52); the shadow
  // falls (1.1, 1.7) away; antialiasing adds a pixel, which at the smallest screens' scale is
  // still under the four units kept.
  const float reach = side / 2.0f + 0.92f * flake.size + 2.1f + 4.0f;
  // A box test errs towards touching, which costs an extra batch but keeps the drawing order
  // right. A size 5 flake and its own glint, side 23, give a reach of 22.2.
  const Vector2 d = flake.point - centre;
  return std::abs(d.x) < reach && std::abs(d.y) < reach;
}

std::array<Color, 8> flake_corners(const std::array<Color, 6>& p, float flip, float opacity) {
  // Both tones brighten as the flake turns to the light: high goes from 45 % to all of entry 5,
  // low from 31 % to 90 % of entry 1.
  const float q = smoothstep(-0.35f, 0.72f, flip);
  const Color high = p[2].lerp(p[5], 0.45f + 0.55f * q);
  const Color low = p[4].lerp(p[1], 0.31f + 0.59f * q);
  const Color between = high.lerp(low, 0.55f);
  const std::array<Color, 8> corners = {high, high.lightened(0.21f), high, between,
                                        low,  low,                   low.lightened(0.17f), between};
  std::array<Color, 8> out;
  for (std::size_t c = 0; c < out.size(); ++c) out[c] = corners[c].with_alpha(opacity);
  return out;
}

}  // namespace line_clears::chrome
