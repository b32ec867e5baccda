#pragma once
// The Lumen weather's numbers, apart from any node: how wet the room gets and how hard it rains
// at a combo level and how both follow it, the thunder flash's envelope and path, the wind that
// blows the falling rain and the grid of rain cells laid over the view. Every ramp is the smooth
// step of light_rules.

#include <array>
#include <cstdint>

#include "engine/core/math.hpp"

namespace themes::lumen {

// The surfaces' wetness for a combo level: 0 below 1, 0.33 at 1, 1 from 50.
float weather_intensity(int combo_level);
// The rain amount for a combo level: 0 below 1, 0.10 at 1, 0.92 at 50, toward 1 above.
float weather_rain_intensity(int combo_level);
// One exponential step of `value` toward `target` by the rate-times-time `amount`; within 0.002
// of the target it lands on it.
float weather_approach(float value, float target, float amount);
inline constexpr float WEATHER_SNAP = 0.002f;
inline constexpr double WEATHER_MAX_STEP = 0.1;
inline constexpr double RAIN_CLOCK_WRAP = 3600.0;

// One frame's move of the weather toward a combo level's targets, the rain clock with it.
struct WeatherState {
  float rain = 0.0f;
  float wetness = 0.0f;
  double clock = 0.0;
};
WeatherState weather_advance(WeatherState state, double delta, int combo_level);

// --- thunder ---
inline constexpr int THUNDER_START_COMBO = 25;
inline constexpr double THUNDER_DURATION = 0.94;
inline constexpr float THUNDER_HEIGHT = 580.0f;

// Rises by a smooth step from `start` to `crest`, falls by one from `crest` to `finish`.
float thunder_pulse(double age, double start, double crest, double finish);

// Where one flash is and how bright, `age` seconds into it.
struct ThunderPath {
  engine::Vector2 origin;
  engine::Vector2 destination;
  engine::Vector2 drift;
  float echo = 0.0f;
};
struct ThunderPose {
  engine::Vector2 position;
  float texture_scale = 0.0f;
  float energy = 0.0f;
};
ThunderPose thunder_pose(const ThunderPath& path, double age);

// --- falling rain ---
inline constexpr float RAIN_GRID = 24.0f;
inline constexpr int RAIN_GRID_MARGIN = 8;

// The wind for a rain clock time and a rain amount, in layout units: nothing up to an amount
// of 0.17, full from 0.89; its direction turns all the way round about every 9.4 s.
engine::Vector2 rain_wind_at(double clock, float rain_amount);

// The rain cells over a visible area with a margin of eight cells on every side; instance i is
// the cell (first.x + i mod columns, first.y + i div columns).
struct RainGrid {
  int first_x = 0;
  int first_y = 0;
  int columns = 0;
  int rows = 0;
  int count() const { return columns * rows; }
};
RainGrid rain_grid(const engine::Rect2& bounds);
// The landing grid's per-cell numbers, the same as the shared rain include's on the GPU: four
// values in 0..1 from an integer hash of the cell.
std::array<float, 4> rain_cell_seed(int cell_x, int cell_y);
// Whether a cell rains at this amount; more cells join as the rain grows.
bool rain_cell_active(const std::array<float, 4>& seed, float rain_amount);
// The cell's ring phase at a clock time: 0 the moment its drop lands.
double rain_ring_phase(const std::array<float, 4>& seed, double clock);

// One cell's falling drop: it falls for the last 0.14 s before its ring opens, at 760 units a
// second plus the wind, and lands on the cell's landing point.
inline constexpr double RAIN_FALL_TIME = 0.14;
inline constexpr float RAIN_FALL_SPEED = 760.0f;
struct RainDrop {
  bool falling = false;
  engine::Vector2 head;      // where the drop is now
  engine::Vector2 velocity;  // units a second
  float seed = 0.0f;         // 0..1, for its brightness
};
RainDrop rain_drop(int cell_x, int cell_y, double clock, float rain_amount, engine::Vector2 wind);

// Whether a new visible area needs the grid laid again: another size, or a corner more than
// one cell away.
bool rain_needs_layout(const engine::Rect2& laid_out, const engine::Rect2& now);

}  // namespace themes::lumen
