/*
 * Computes the light and firefly motion as functions of their arguments, so a pose can be taken at
 * any time without stepping through earlier frames. prepare_fireflies draws the random values once
 * per launch from a generator seeded by line count; firefly_pose and firefly_visibility then only
 * read them.
 */
#include "feedback/line_clears/lumen/lumen_tables.hpp"

#include <algorithm>
#include <cmath>

#include "engine/os/rng.hpp"
#include "feedback/effect_math.hpp"

namespace line_clears::lumen {

using feedback::smoothstep;

namespace {

float uniform(engine::Rng& rng, double a, double b) {
  return float(rng.randf_range(a, b));
}

}  // namespace

Color light_tint(int tier) {
  return tier == 7 ? WARM.lerp(COOL, 0.26f) : WARM;
}

float total_power(int tier) {
  // Grows with the logarithm: 1.90 for one line, about 3.65 for eight.
  return 1.90f + 0.84f * std::log(float(std::max(tier, 1)));
}

float peak_energy(int tier, int index) {
  if (tier <= 1) return total_power(tier);
  const float weight = index == 0 ? 1.30f : 1.0f;
  // The shares add up to the total: at tier 2 the first light gets 1.30 / 2.30 of 2.48, about
  // 1.40, and the second about 1.08.
  return total_power(tier) * weight / (float(tier) + 0.30f);
}

LightPose light_pose(int tier, int index, float t, Vector2 origin) {
  const Flight& f = FLIGHTS[std::size_t(std::clamp(index, 0, MAX_LIGHTS - 1))];
  // Each light starts 0.021 s after the one before; it begins to glow at once but stays at its
  // origin for another 0.082 s.
  const float elapsed = t - 0.035f - 0.021f * float(index);
  const float drift = std::clamp((elapsed - 0.082f) / (f.duration - 0.082f), 0.0f, 1.0f);
  LightPose pose;
  // Fast at first, then slowing: half the flight time covers about 72 % of the way.
  pose.curve = 1.0f - std::pow(1.0f - drift, 1.85f);
  // A quarter turn of the way out, so the light swings to one side of the straight line.
  const Vector2 way = f.offset.normalized();
  const Vector2 wake = Vector2(way.y, -way.x) * f.bend;
  // The sine is zero at both ends, so the bend shifts the path's middle but neither its start nor
  // its landing point.
  pose.point = origin + f.offset * pose.curve + wake * std::sin(engine::kPi * pose.curve);
  const float fade = 1.0f - smoothstep(0.29f * f.duration, f.duration, elapsed);
  pose.envelope = smoothstep(0.0f, 0.09f, elapsed) * fade;
  const float start = engine::lerpf(145.0f, 100.0f, float(tier - 1) / 7.0f);
  pose.radius = (start + 27.0f * pose.curve) * f.size;
  pose.energy = pose.envelope * peak_energy(tier, index);
  return pose;
}

std::vector<Firefly> prepare_fireflies(int line_count, Color tint) {
  const int count = 6 + 2 * line_count;
  engine::Rng rng;
  rng.seed(FIREFLY_SEED + std::uint64_t(std::max(line_count, 0)));
  std::vector<Firefly> out;
  out.reserve(std::size_t(count));
  for (int i = 0; i < count; ++i) {
    Firefly fly;
    // Two fireflies share each equal stretch of the word, one below and one above it. Four lines
    // make 14 in 7 stretches, and the pair in stretch 3 lands between 0.45 and 0.55. The draws
    // depend on their order: one added or moved changes those after it.
    fly.anchor = (float(i / 2) + uniform(rng, 0.12, 0.88)) / (float(count) / 2.0f);
    fly.home.x = uniform(rng, -25, 25);
    fly.home.y = uniform(rng, 31, 63);
    if (i % 2 == 1) fly.home.y = -fly.home.y;  // odd ones above the word
    fly.range.x = uniform(rng, 13, 33);
    fly.range.y = uniform(rng, 10, 23);
    fly.angle = uniform(rng, 0, engine::kTau);
    fly.speed = uniform(rng, 2.0, 5.3);
    if (i % 3 != 0) fly.speed = -fly.speed;
    fly.delay = uniform(rng, 0.06, 0.30 + 0.065 * line_count);
    fly.life = uniform(rng, 0.65, 1.27 + 0.13 * line_count);
    fly.diameter = uniform(rng, 11, 28);
    fly.pulse = uniform(rng, 4.0, 9.0);
    fly.tint = tint.lerp(FIREFLY_PALE, uniform(rng, 0, 1));
    out.push_back(fly);
  }
  return out;
}

float firefly_visibility(const Firefly& fly, float t, float age, float lifetime) {
  const float elapsed = t - fly.delay;
  const float fade = 1.0f - smoothstep(0.53f * fly.life, fly.life, elapsed);
  // Runs on the effect's age, not the word's time, so even a late firefly is gone 0.04 s before
  // the end.
  const float closing = 1.0f - smoothstep(lifetime - 0.47f, lifetime - 0.04f, age);
  return smoothstep(0.0f, 0.24f, elapsed) * fade * closing;
}

FireflyPose firefly_pose(const Firefly& fly, float t) {
  const float elapsed = t - fly.delay;
  const float a = fly.angle + elapsed * fly.speed;
  const Vector2 loop{std::sin(a) + 0.23f * std::sin(1.7f * a), std::cos(0.85f * a)};
  const float wave = 0.5f + 0.5f * std::sin(elapsed * fly.pulse + fly.angle);
  // Squaring the wave makes the dim part longer than the flash; the blink stays between 0.42 and
  // 1.
  return {fly.home + loop * fly.range, 0.42f + 0.58f * wave * wave};
}

}  // namespace line_clears::lumen
