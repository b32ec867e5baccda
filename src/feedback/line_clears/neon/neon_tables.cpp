/*
 * Turns a tier and a time into the neon clear's colours, lettering charge and discharge poses.
 * discharge() divides the time by discharge_duration() to get a phase, then asks discharge_point()
 * for the head, for earlier phases as the tail and for the spots where sparks leave. Nothing is
 * stored between calls, so equal arguments give equal poses and moments may be computed in any
 * order.
 */
#include "feedback/line_clears/neon/neon_tables.hpp"

#include <algorithm>
#include <cmath>

#include "feedback/effect_math.hpp"

namespace line_clears::neon {
namespace {

using engine::lerpf;
using feedback::smoothstep;

// The anchor scales with the caption edge: -0.42 at an edge of 200 starts 84 units left of the
// centre.
constexpr Cue kTier1[] = {{-0.42f, 1, 0.12f, 0.48f}};
constexpr Cue kTier2[] = {{-0.62f, 1, 0.10f, 0.62f}, {0.65f, -1, 0.29f, 0.57f}};
constexpr Cue kTier3[] = {
    {-0.70f, -1, 0.10f, 0.64f}, {-0.02f, 1, 0.23f, 0.65f}, {0.70f, -1, 0.38f, 0.68f}};
constexpr Cue kTier4[] = {{-0.84f, -1, 0.08f, 0.64f},
                          {0.84f, 1, 0.11f, 0.64f},
                          {0.46f, -1, 0.40f, 0.71f},
                          {-0.46f, 1, 0.43f, 0.71f}};
constexpr Cue kTier5[] = {{-0.84f, 1, 0.10f, 0.68f},
                          {-0.44f, -1, 0.19f, 0.71f},
                          {-0.03f, 1, 0.28f, 0.79f},
                          {0.40f, -1, 0.36f, 0.70f},
                          {0.81f, 1, 0.46f, 0.67f}};
constexpr Cue kTier6[] = {{-0.76f, -1, 0.11f, 0.71f}, {0.04f, 1, 0.21f, 0.84f},
                          {0.80f, -1, 0.31f, 0.77f},  {0.68f, 1, 0.49f, 0.78f},
                          {-0.12f, -1, 0.57f, 0.81f}, {-0.78f, 1, 0.67f, 0.70f}};
constexpr Cue kTier7[] = {{-0.71f, -1, 0.11f, 0.90f}, {-0.61f, 1, 0.14f, 0.76f},
                          {-0.29f, -1, 0.20f, 0.70f}, {0.64f, -1, 0.47f, 0.92f},
                          {0.72f, 1, 0.50f, 0.84f},   {0.30f, 1, 0.53f, 0.72f},
                          {0.03f, 1, 0.71f, 0.72f}};
constexpr Cue kTier8[] = {{-0.82f, -1, 0.09f, 0.83f}, {0.82f, 1, 0.11f, 0.83f},
                          {0.56f, -1, 0.27f, 0.78f},  {-0.56f, 1, 0.29f, 0.78f},
                          {-0.26f, -1, 0.50f, 0.94f}, {0.26f, 1, 0.54f, 0.94f},
                          {0.21f, -1, 0.66f, 0.85f},  {-0.21f, 1, 0.72f, 0.85f}};
constexpr std::array<std::span<const Cue>, TIERS> kCues = {kTier1, kTier2, kTier3, kTier4,
                                                           kTier5, kTier6, kTier7, kTier8};

// Keeps tier - 1 a valid index into kCues: 0 reads as tier 1 and 12 as tier 8.
int tier_of(int tier) {
  return std::clamp(tier, 1, TIERS);
}

// Envelope over a 0 to 1 phase: up by 0.15, full until 0.68, half at 0.84 and zero at 1, so
// nothing pops in or out.
float loop(float x) {
  return smoothstep(0.0f, 0.15f, x) * (1.0f - smoothstep(0.68f, 1.0f, x));
}

Color secondary(int edition) {
  return SECONDARY[std::size_t(std::clamp(edition, 0, EDITIONS - 1))];
}

}  // namespace

std::span<const Cue> cues(int tier) {
  return kCues[std::size_t(tier_of(tier) - 1)];
}

float hue_mix(int tier) {
  return 0.20f + 0.36f * float(tier_of(tier) - 1) / 7.0f;
}

// Only the base tint, wall and keyline take the tier's mix; the core and accent stay pure. The
// light edition changes the base tint alone. Callers read the colours by position, so the order is
// fixed.
std::array<Color, 6> palette(Color accent, int edition, int tier, bool light_edition) {
  const Color charged = accent.lerp(secondary(edition), hue_mix(tier));
  return {accent.lightened(0.74f),
          accent,
          charged.darkened(light_edition ? 0.28f : 0.16f),
          charged.darkened(0.56f),
          charged.darkened(0.87f).lerp(Color::hex_rgb(0x201B33), 0.40f),
          secondary(edition)};
}

Charge charge_drive(int tier, float t, float centre, float edge) {
  tier = tier_of(tier);
  const float advance = smoothstep(0.07f, 0.80f, t);
  const float direction = tier == 4 || tier == 6 ? -1.0f : 1.0f;
  Charge out;
  // The run starts and ends outside the word: with centre 0 and edge 200 it goes from -236 to 236,
  // or the reverse when direction is -1.
  out.hot_spot = centre + direction * lerpf(-1.18f, 1.18f, advance) * edge;
  out.charge = smoothstep(0.0f, 0.18f, t) * (1.0f - smoothstep(0.56f, 1.16f, t));
  // The return path goes from the centre to one edge on the starting side. Blending between 0.52
  // and 0.78 s hands the spot over without a jump.
  if (tier >= 7) {
    const float returning = smoothstep(0.61f, 1.24f, t);
    out.hot_spot = lerpf(out.hot_spot, centre - returning * edge * direction,
                         smoothstep(0.52f, 0.78f, t));
    // The second glow peaks at 0.89 near 0.925 s, when returning is one half. Taking the larger
    // value rather than the sum keeps the charge within 1.
    out.charge = std::max(out.charge, 0.89f * std::sin(engine::kPi * returning));
  }
  out.clock = std::max(0.0f, t);
  return out;
}

float discharge_duration(int tier, int j) {
  return 0.66f + 0.066f * float(tier_of(tier)) + 0.077f * float(j % 3);
}

// The sideways drift is complete at p = 0.8, while the sine brings the head back to its anchor's
// height at p = 1. Even j drift right, odd j left. The tier 1 cue with j = 0 ends about 15.9 units
// to the right and swings out about 16.1 at p = 0.5.
Vector2 discharge_point(const Cue& cue, int j, int tier, float p, Vector2 centre, float edge) {
  const float tr = float(tier_of(tier));
  const Vector2 anchor = centre + Vector2(cue.anchor * edge, 37.0f * cue.side);
  const float d = j % 2 == 0 ? 1.0f : -1.0f;
  return anchor + Vector2(d * (29.0f + 4.1f * tr) * cue.reach * smoothstep(0.0f, 0.80f, p),
                          cue.side * (29.0f + 4.5f * tr) * cue.reach * std::sin(engine::kPi * p));
}

int sparks_per_discharge(int tier) {
  tier = tier_of(tier);
  return tier <= 4 ? 2 : tier <= 7 ? 3 : 4;
}

Discharge discharge(const Cue& cue, int j, int tier, int edition, Color accent, float time,
                    float fade, Vector2 centre, float edge) {
  Discharge out;
  tier = tier_of(tier);
  const float p = time / discharge_duration(tier, j);
  // Written as a negated range so that a NaN phase also returns the hidden default.
  if (!(p > 0.0f && p < 1.0f)) return out;
  out.shown = true;
  out.phase = p;
  out.tint = accent.lerp(secondary(edition), 0.17f + 0.24f * float(j % 3));
  out.crest = discharge_point(cue, j, tier, p, centre, edge);
  out.alpha = loop(p) * fade;
  // The tail samples the same path at earlier phases. The clamp holds samples at the anchor early
  // on: at p = 0.10 the third to fifth all lie there.
  for (int k = 1; k <= 5; ++k)
    out.tail[std::size_t(k - 1)] =
        discharge_point(cue, j, tier, std::max(0.0f, p - 0.035f * float(k)), centre, edge);
  const int sparks = sparks_per_discharge(tier);
  for (int s = 0; s < sparks; ++s) {
    // Sparks leave at phases 0.20, 0.32, 0.44 and 0.56. The fourth would last until 1.12, past the
    // discharge itself, but out.alpha has already faded it to zero by phase 1.
    const float leaves = 0.20f + 0.12f * float(s);
    const float progress = (p - leaves) / (0.44f + 0.12f * float(s % 2));
    if (!(progress > 0.0f && progress < 1.0f)) continue;
    const float angle = -0.49f * engine::kPi + 0.70f * float(s - 1) + 0.36f * std::sin(1.98f * float(j));
    const float travel =
        (18.0f + 2.1f * float(tier) + 3.0f * float(s)) * (1.0f - std::pow(1.0f - progress, 2.2f));
    Spark& spark = out.sparks[std::size_t(s)];
    spark.shown = true;
    // The origin is the path point where the spark left, not the moving head. With the angle near
    // -90 degrees, the negated sine sends sparks to the cue's own side, away from the word.
    spark.point = discharge_point(cue, j, tier, leaves, centre, edge) +
                  Vector2(std::cos(angle), -cue.side * std::sin(angle)) * travel;
    spark.glow = 23.0f + 3.0f * float(s);
    spark.radius = 2.0f + 0.64f * cue.reach;
    spark.shimmer = loop(progress) * out.alpha;
  }
  return out;
}

}  // namespace line_clears::neon
