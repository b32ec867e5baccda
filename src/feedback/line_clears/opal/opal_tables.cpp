/*
 * Computes the opal clear's palette, refractions, sparks and line lights from the tier and the
 * time, keeping no state. refractions() lists the events with their elapsed times, and
 * flash_pose() and spark_pose() turn each entry into something to draw or report it hidden.
 * line_light() works apart from these, on the effect's age rather than the word time.
 */
#include "feedback/line_clears/opal/opal_tables.hpp"

#include <algorithm>
#include <cmath>

#include "feedback/effect_math.hpp"

namespace line_clears::opal {
namespace {

using feedback::smoothstep;

// A row's place in its list becomes Refraction::event, which picks colours and the sparks' turning
// direction, so reordering rows changes the look. Only x scales with the caption edge; y is in
// plain units.
constexpr Glint kTier1[] = {{-0.65f, 48, 0.12f, 0.55f}};
constexpr Glint kTier2[] = {{-0.77f, -22, 0.12f, 0.72f}, {0.77f, 63, 0.32f, 0.69f}};
constexpr Glint kTier3[] = {
    {-0.86f, 45, 0.09f, 0.65f}, {-0.14f, 68, 0.24f, 0.68f}, {0.82f, -24, 0.42f, 0.71f}};
constexpr Glint kTier4[] = {
    {-0.80f, -26, 0.09f, 0.80f}, {0.72f, 61, 0.28f, 0.79f}, {-0.39f, 65, 0.49f, 0.58f}};
constexpr Glint kTier5[] = {
    {0.81f, -21, 0.10f, 0.82f}, {-0.77f, 51, 0.28f, 0.86f}, {0.19f, 74, 0.44f, 0.82f}};
constexpr Glint kTier6[] = {{-0.79f, 34, 0.10f, 0.84f},
                            {-0.38f, 71, 0.23f, 0.81f},
                            {0.37f, 72, 0.42f, 0.85f},
                            {0.80f, -22, 0.53f, 0.88f}};
constexpr Glint kTier7[] = {{-0.78f, -31, 0.09f, 0.94f},
                            {0.77f, -16, 0.24f, 0.96f},
                            {-0.35f, 71, 0.39f, 0.76f},
                            {0.55f, 81, 0.61f, 0.96f}};
constexpr Glint kTier8[] = {{-0.78f, -28, 0.07f, 0.91f},
                            {0.77f, -28, 0.22f, 0.98f},
                            {-0.03f, 72, 0.39f, 1.17f},
                            {-0.63f, 70, 0.55f, 0.88f},
                            {0.61f, 71, 0.70f, 1.03f}};
constexpr std::array<std::span<const Glint>, TIERS> kGlints = {kTier1, kTier2, kTier3, kTier4,
                                                               kTier5, kTier6, kTier7, kTier8};

// A refraction and its sparks show for 1.2 s after it begins.
constexpr float kRefractionLife = 1.20f;

}  // namespace

int row(int tier) {
  return std::clamp(tier, 1, TIERS) - 1;
}

float title_base_scale(int tier) {
  return 1.04f + 0.046f * float(row(tier));
}

float title_width_limit(int tier) {
  // The cap takes effect from tier 7, where the sum would be 521.
  return std::min(520.0f, 437.0f + 14.0f * float(row(tier)));
}

float spectrum(int tier) {
  return 0.32f + 0.069f * float(row(tier));
}

int sparks_per_refraction(int tier) {
  // row() + 1 is the clamped tier, giving 5 sparks at tier 1 and 12 at tier 8.
  return 4 + row(tier) + 1;
}

std::span<const Glint> glints(int tier) {
  return kGlints[std::size_t(row(tier))];
}

// Foot, wall and shadow are each darkened from the tone before, so a change to the face carries
// through all three. The last colour, the accent, comes straight from the gem and is the same in
// both editions.
std::array<Color, 6> palette(Color gem, bool light_edition) {
  const Color face = light_edition ? gem.darkened(0.31f) : gem;
  const Color gleam = gem.lightened(light_edition ? 0.23f : 0.61f);
  const Color foot = face.darkened(light_edition ? 0.34f : 0.24f);
  const Color wall = foot.darkened(0.18f);
  const Color shadow = wall.darkened(0.43f);
  return {gleam, face, foot, wall, shadow, gem.lightened(0.69f)};
}

std::vector<Refraction> refractions(int tier, float edge, float t, float fade) {
  const std::span<const Glint> events = glints(tier);
  std::vector<Refraction> out;
  out.reserve(events.size() * 2);
  for (std::size_t k = 0; k < events.size(); ++k) {
    const Glint& g = events[k];
    // Events that have not begun are listed too, with a negative elapsed time; the pose functions
    // hide them.
    out.push_back({{g.x * edge, g.y}, t - g.start, fade, g.strength, int(k), false});
  }
  if (row(tier) + 1 >= ECHO_FROM_TIER) {
    for (std::size_t k = 0; k < events.size(); ++k) {
      const Glint& g = events[k];
      // At an edge of 200, tier 6's first event sits at x = -158 and its echo at about -137.5. The
      // 1.21 s delay just exceeds the 1.20 s life, so an event and its echo do not show together.
      out.push_back({{ECHO_REACH * g.x * edge, g.y},
                     t - g.start - ECHO_DELAY,
                     fade * ECHO_OPACITY,
                     g.strength * ECHO_STRENGTH,
                     int(k),
                     true});
    }
  }
  return out;
}

FlashPose flash_pose(const Refraction& r, int tier) {
  if (r.elapsed <= 0.0f || r.elapsed >= kRefractionLife || r.opacity <= 0.01f) return {};
  const float swell = smoothstep(0.0f, 0.18f, r.elapsed);
  // The flash is dark from 0.48 s, yet shown stays true until 1.20 s, because the drawing skips a
  // refraction's sparks when its flash is not shown.
  const float flash = swell * (1.0f - smoothstep(0.16f, 0.48f, r.elapsed)) * r.opacity * r.strength;
  return {true, Vector2(119.0f, 83.0f) * (0.77f + 0.45f * swell),
          SPECTRAL_LIGHTS[std::size_t((row(tier) + 1 + r.event) % 5)], flash * 0.79f};
}

SparkPose spark_pose(const Refraction& r, int i, int tier) {
  if (r.elapsed <= 0.0f || r.elapsed >= kRefractionLife || r.opacity <= 0.01f) return {};
  // Starts are staggered by up to 0.078 s and lives run from 0.62 to 1.046 s, so a spark ends by
  // 1.124 s, before the refraction's own limit cuts it.
  const float phase =
      (r.elapsed - 0.026f * float(i % 4)) / (0.62f + 0.071f * float(i % 7));
  if (phase <= 0.0f || phase >= 1.0f) return {};
  // Steps of the golden angle, about 137.5 degrees, spread the sparks without lining them up. Even
  // and odd events swirl in opposite directions.
  const float turn = 2.39996f * float(i) + 1.4f * float(r.event) +
                     phase * (r.event % 2 == 0 ? 0.77f : -1.02f);
  const float push =
      (1.0f - std::pow(1.0f - phase, 2.5f)) * (24.0f + 9.0f * float(i % 5)) * r.strength;
  const Vector2 point = r.origin + Vector2(std::cos(turn), 0.70f * std::sin(turn)) * push +
                        Vector2(0.0f, 14.0f * phase * phase);
  const float loop = smoothstep(0.0f, 0.15f, phase) * (1.0f - smoothstep(0.68f, 1.0f, phase));
  // The twinkle factor stays between 0.34 and 0.92, so alpha never goes negative.
  const float alpha = r.opacity * loop * (0.63f + 0.29f * std::sin(8.0f * phase + float(i)));
  const int t = row(tier) + 1;
  return {true, point, SPECTRAL_LIGHTS[std::size_t((i + r.event + t) % 5)],
          (2.9f + 0.84f * float(i % 4)) * (1.0f - 0.33f * phase), alpha};
}

LineLight line_light(const LaneAxis& axis, int index, float age) {
  // Lines light one after another: index 3 starts at 0.025 + 3 * 0.043 = 0.154 s.
  const float time = age - LINE_LIGHT_START - LINE_LIGHT_STEP * float(index);
  const float exposure = smoothstep(0.0f, 0.10f, time) * (1.0f - smoothstep(0.19f, 0.60f, time));
  if (exposure <= 0.01f) return {};
  const float sweep = smoothstep(0.0f, 0.49f, time);
  LineLight light;
  light.shown = true;
  for (int g = 0; g < 3; ++g) {
    // The three glows trail each other by 0.18 of the line, and the clamp bunches them near the
    // ends. At sweep 0 they stand at 0.05, 0.05 and 0.18; on an odd line these mirror to 0.95,
    // 0.95 and 0.82.
    float u = std::clamp(sweep + float(g - 1) * 0.18f, 0.05f, 0.95f);
    if (index % 2 == 1) u = 1.0f - u;
    light.glows[std::size_t(g)] = {axis.from.lerp(axis.to, u),
                                   axis.vertical ? Vector2(39.0f, 125.0f) : Vector2(125.0f, 39.0f),
                                   g == 1 ? 2 : 1, exposure * 0.68f};
  }
  return light;
}

}  // namespace line_clears::opal
