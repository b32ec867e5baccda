/*
 * Pure functions from ages, levels and distances to light values. Most are ramps built on
 * smooth_step; the combo functions form a chain in which the target feeds the smoothed power, and
 * that feeds the power the lamps show. The caller keeps the state between frames.
 */
#include "themes/lumen/light_rules.hpp"

#include <algorithm>
#include <cmath>

namespace themes::lumen {

// `a` and `b` must differ, since their difference is the divisor.
float smooth_step(float a, float b, float x) {
  const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

float overhead_profile(float r) {
  return std::exp(-2.7f * r * r) * (1.0f - smooth_step(0.55f, 1.0f, r));
}

std::span<const AlphaStop> radial_stops() {
  static constexpr std::array<AlphaStop, 5> kStops{
      {{0.0f, 1.0f}, {0.16f, 0.96f}, {0.38f, 0.62f}, {0.66f, 0.21f}, {1.0f, 0.0f}}};
  return kStops;
}

std::span<const AlphaStop> overhead_stops() {
  static const std::array<AlphaStop, 17> kStops = [] {
    std::array<AlphaStop, 17> stops{};
    for (int i = 0; i <= 16; ++i) {
      const float r = float(i) / 16.0f;
      stops[std::size_t(i)] = {r, overhead_profile(r)};
    }
    return stops;
  }();
  return kStops;
}

float gradient_alpha(std::span<const AlphaStop> stops, float position) {
  if (stops.empty()) return 0.0f;
  if (position <= stops.front().position) return stops.front().alpha;
  for (std::size_t i = 1; i < stops.size(); ++i) {
    if (position <= stops[i].position) {
      const AlphaStop& a = stops[i - 1];
      const AlphaStop& b = stops[i];
      const float span = b.position - a.position;
      const float t = span > 0.0f ? (position - a.position) / span : 1.0f;
      return a.alpha + (b.alpha - a.alpha) * t;
    }
  }
  return stops.back().alpha;
}

// Corners lie beyond 1, about 1.40 for a 128 texture, where gradient_alpha holds the last stop.
float radial_position(int x, int y, int size) {
  const float half = float(size) / 2.0f;
  const float dx = float(x) + 0.5f - half;
  const float dy = float(y) + 0.5f - half;
  return std::sqrt(dx * dx + dy * dy) / half;
}

bool approx_equal(float current, float next) {
  return std::abs(current - next) < 0.00001f * std::max(1.0f, std::abs(current));
}

PlacementImpulse placement_impulse(double age, bool reduced_motion) {
  // Written as a negated range so that a NaN age also yields no light. Halfway through, the radius
  // is 125 and the energy 0.18.
  if (!(age >= 0.0 && age < PLACE_DURATION)) return {};
  const float p = float(age / PLACE_DURATION);
  const float fade = (1.0f - p) * (1.0f - p);
  return {true, 59.0f + (191.0f - 59.0f) * p, fade * (reduced_motion ? 0.34f : 0.72f)};
}

float flash_value(double age) {
  if (!(age >= 0.0 && age < FLASH_DURATION)) return 0.0f;
  const float f = float(age);
  return smooth_step(0.0f, 0.045f, f) * (1.0f - smooth_step(0.045f, 0.46f, f));
}

// The result is not limited to 1: a dry board at full flash gives 1.05, or 0.76 under reduced
// motion.
float ambient_level(float wetness, float flash, bool reduced_motion) {
  return AMBIENT - wetness * 0.045f + flash * (reduced_motion ? 0.14f : 0.43f);
}

float flash_overlay_alpha(float flash, bool reduced_motion) {
  return flash * (reduced_motion ? 0.10f : 0.31f);
}

float combo_power_target(int combo_level) {
  return 1.0f - std::exp(-float(std::max(combo_level, 0)) / 24.0f);
}

float combo_power_step(float power, int combo_level, double delta) {
  if (!(delta > 0.0)) return power;
  const float target = combo_power_target(combo_level);
  // The exponential weight makes the glide independent of the frame rate: two half steps cover the
  // same way as one whole step, apart from the final snap.
  const float weight = 1.0f - std::exp(-8.0f * float(std::max(delta, 0.0)));
  const float next = power + (target - power) * weight;
  return std::abs(next - target) < 0.0005f ? target : next;
}

float lamp_combo_power(float shown, float power, int combo_level) {
  const float target = combo_power_target(combo_level);
  if (std::abs(power - target) < LAMP_POWER_STEP) return target;
  return std::abs(power - shown) >= LAMP_POWER_STEP ? power : shown;
}

// The ramp begins at 0.47, but at 0.51 it has reached only about 0.0018, still under
// MIN_MIST_INTENSITY.
float mist_intensity(float surface_rain) {
  return smooth_step(0.47f, 0.91f, surface_rain) * 0.076f;
}

// Stays 0 for the first 0.08 s and passes one half at 0.59 s.
float new_tile_settle(double age) {
  return smooth_step(0.08f, float(NEW_TILE_FADE), float(age));
}

}  // namespace themes::lumen
