/*
 * Works out the weather's numbers as free functions that hold no state: the caller passes the old
 * WeatherState, clock or cell in and gets the new value back. weather_advance turns the combo
 * level into two targets and moves rain and wetness toward them, and the clock it keeps drives the
 * wind and the drops. For a drop, rain_grid picks the cells, rain_cell_seed gives each its fixed
 * numbers, and rain_drop places it from seed, clock, amount and wind. The same inputs give the
 * same result, so a drop needs no memory between frames.
 */
#include "themes/lumen/weather_rules.hpp"

#include <algorithm>
#include <cmath>

#include "themes/lumen/light_rules.hpp"

namespace themes::lumen {

namespace {

constexpr double kPi = 3.14159265358979323846;

float combo_share(int combo_level) {
  // Combo 1 gives 0 and combo 50 gives 1; combo 25 gives 24 / 49, about 0.49. The clamp keeps
  // higher combos at 1.
  return std::clamp(float(combo_level - 1) / 49.0f, 0.0f, 1.0f);
}

float safe_step(double delta) {
  // A delta that is not finite counts as 0, since the clamp would let NaN through into the weather
  // state.
  return float(std::isfinite(delta) ? std::clamp(delta, 0.0, WEATHER_MAX_STEP) : 0.0);
}

}  // namespace

float weather_intensity(int combo_level) {
  if (combo_level < 1) return 0.0f;
  // The root lifts the low combos: at 25 the wetness is 0.33 + 0.67 * 0.70, about 0.80.
  return 0.33f + 0.67f * std::sqrt(combo_share(combo_level));
}

float weather_rain_intensity(int combo_level) {
  if (combo_level < 1) return 0.0f;
  const float b = combo_share(combo_level);
  // Stays 0 up to combo 50, then nears 1: at 108 it is 1 - 1/e, about 0.63, for a rain amount of
  // about 0.97.
  const float late = 1.0f - std::exp(-float(std::max(combo_level - 50, 0)) / 58.0f);
  return 0.10f + 0.82f * std::pow(b, 1.22f) + 0.08f * late;
}

float weather_approach(float value, float target, float amount) {
  // The exponential makes two half steps land where one whole step does, so the speed doesn't hang
  // on the frame rate.
  const float next = value + (target - value) * (1.0f - std::exp(-amount));
  // Without the snap the value would only creep toward 0, and tests such as `rain > 0` would stay
  // true long after.
  return std::fabs(next - target) < WEATHER_SNAP ? target : next;
}

WeatherState weather_advance(WeatherState state, double delta, int combo_level) {
  const float wet_target = weather_intensity(combo_level);
  const float rain_target = weather_rain_intensity(combo_level);
  const float step = safe_step(delta);
  // Rain comes and goes fast; the surfaces get wet fast and dry slowly.
  state.rain = weather_approach(state.rain, rain_target,
                                step * (rain_target > state.rain ? 4.8f : 3.8f));
  state.wetness = weather_approach(state.wetness, wet_target,
                                   step * (wet_target > state.wetness ? 2.8f : 0.52f));
  // Tests the rain after its move, so the clock already stands in the call that brings the rain to
  // 0.
  if (state.rain > 0.0f) {
    state.clock = std::fmod(state.clock + double(step), RAIN_CLOCK_WRAP);
    if (state.clock < 0.0) state.clock = 0.0;
  }
  return state;
}

float thunder_pulse(double age, double start, double crest, double finish) {
  const auto a = float(age);
  // One factor is 1 on each side of the crest, so the product peaks at exactly 1 there.
  return smooth_step(float(start), float(crest), a) *
         (1.0f - smooth_step(float(crest), float(finish), a));
}

ThunderPose thunder_pose(const ThunderPath& path, double age) {
  const float sweep = smooth_step(0.01f, 0.61f, float(age));
  const float first = thunder_pulse(age, 0.00, 0.08, 0.37);
  const float second = thunder_pulse(age, 0.17, 0.32, 0.65);
  const float echo = thunder_pulse(age, 0.50, 0.59, THUNDER_DURATION) * path.echo;
  ThunderPose pose;
  // The sine is 0 at both ends of the sweep and 1 halfway, so the drift bows the path without
  // moving its ends.
  pose.position = path.origin + (path.destination - path.origin) * sweep +
                  path.drift * float(std::sin(kPi * double(sweep)));
  pose.texture_scale = 15.6f + 2.6f * sweep;
  // At age 0.32 the second pulse is at its crest and the first has about 0.08 left: 0.57 * 0.08 +
  // 0.66, about 0.71.
  pose.energy = 0.57f * first + 0.66f * second + echo;
  return pose;
}

engine::Vector2 rain_wind_at(double clock, float rain_amount) {
  const double turn = 0.67 * clock + 0.65 * std::sin(0.48 * clock) + 0.14 * std::sin(2.1 * clock);
  const double gust = 0.65 + 0.22 * std::sin(1.8 * clock) + 0.10 * std::sin(4.7 * clock + 1.3);
  const double strength = smooth_step(0.17f, 0.89f, rain_amount);
  const double length = 176.0 * gust * strength;
  return {float(std::cos(turn) * length), float(0.86 * std::sin(turn) * length)};
}

RainGrid rain_grid(const engine::Rect2& bounds) {
  const engine::Vector2 corner = bounds.position;
  const engine::Vector2 far = bounds.position + bounds.size;
  RainGrid grid;
  // Floor here and ceil below take in cells cut by the edge: x from -10 to 100 gives first_x -9,
  // last_x 13 and 22 columns.
  grid.first_x = int(std::floor(corner.x / RAIN_GRID)) - RAIN_GRID_MARGIN;
  grid.first_y = int(std::floor(corner.y / RAIN_GRID)) - RAIN_GRID_MARGIN;
  const int last_x = int(std::ceil(far.x / RAIN_GRID)) + RAIN_GRID_MARGIN;
  const int last_y = int(std::ceil(far.y / RAIN_GRID)) + RAIN_GRID_MARGIN;
  grid.columns = std::max(last_x - grid.first_x, 0);
  grid.rows = std::max(last_y - grid.first_y, 0);
  return grid;
}

std::array<float, 4> rain_cell_seed(int cell_x, int cell_y) {
  // Unsigned arithmetic wraps by definition, so negative cells hash as well as positive ones.
  std::uint32_t h = std::uint32_t(cell_x) * 73856093u ^ std::uint32_t(cell_y) * 19349663u;
  std::array<float, 4> seed{};
  for (float& value : seed) {
    h ^= h >> 13;
    h *= 1274126177u;
    h ^= h >> 16;
    // A float holds 24 bits exactly, so the value stays below 1.
    value = float(h & 16777215u) / 16777216.0f;
  }
  return seed;
}

bool rain_cell_active(const std::array<float, 4>& seed, float rain_amount) {
  const float pick = seed[0] * 7.31f + seed[1] * 3.17f;
  // The pick is fixed per cell: at amount 0.25 those from 0.75 up rain, and a larger amount keeps
  // them and adds more.
  return rain_amount > 0.0f && pick - std::floor(pick) >= 1.0f - rain_amount;
}

double rain_ring_phase(const std::array<float, 4>& seed, double clock) {
  const double cycles = clock * (0.9 + 0.6 * double(seed[0])) + double(seed[1]);
  return cycles - std::floor(cycles);
}

RainDrop rain_drop(int cell_x, int cell_y, double clock, float rain_amount, engine::Vector2 wind) {
  RainDrop drop;
  const std::array<float, 4> seed = rain_cell_seed(cell_x, cell_y);
  if (rain_amount <= 0.001f || !rain_cell_active(seed, rain_amount)) return drop;
  const double rate = 0.9 + 0.6 * double(seed[0]);
  // With rate 1.2 and phase 0.9 the drop lands in 0.1 / 1.2, about 0.083 s, so it is already
  // falling.
  const double until_landing = (1.0 - rain_ring_phase(seed, clock)) / rate;
  if (until_landing > RAIN_FALL_TIME) return drop;
  const engine::Vector2 landing{(float(cell_x) + 0.2f + 0.6f * seed[2]) * RAIN_GRID,
                                (float(cell_y) + 0.2f + 0.6f * seed[3]) * RAIN_GRID};
  drop.falling = true;
  drop.velocity = wind + engine::Vector2(0.0f, RAIN_FALL_SPEED);
  // Counted back from the landing point, so wind slants the fall but doesn't shift where it ends.
  drop.head = landing - drop.velocity * float(until_landing);
  drop.seed = seed[1];
  return drop;
}

bool rain_needs_layout(const engine::Rect2& laid_out, const engine::Rect2& now) {
  const engine::Vector2 size_gap = now.size - laid_out.size;
  const bool same_size = std::fabs(size_gap.x) < 0.00001f * std::max(1.0f, std::fabs(now.size.x)) &&
                         std::fabs(size_gap.y) < 0.00001f * std::max(1.0f, std::fabs(now.size.y));
  const engine::Vector2 moved = now.position - laid_out.position;
  // The corner may drift a whole cell before a new layout, which the eight-cell margin covers.
  return !same_size || moved.x * moved.x + moved.y * moved.y > RAIN_GRID * RAIN_GRID;
}

}  // namespace themes::lumen
