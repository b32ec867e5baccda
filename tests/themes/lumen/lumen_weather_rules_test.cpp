// The weather's curves and smoothing, the thunder flash's envelope and path, the rain's wind,
// grid and drops, and the clear preview's quads, as plain numbers.
#include <gtest/gtest.h>

#include <cmath>

#include "themes/lumen/preview_quads.hpp"
#include "themes/lumen/weather_rules.hpp"

namespace {

namespace lumen = themes::lumen;

TEST(LumenWeatherRules, TheTargetsFollowTheCombo) {
  struct Case {
    int combo;
    float wetness;
    float rain;
  };
  const Case cases[] = {{-3, 0.0f, 0.0f},     {0, 0.0f, 0.0f},       {1, 0.33f, 0.10f},
                        {25, 0.7988f, 0.4429f}, {50, 1.0f, 0.92f},   {108, 1.0f, 0.9706f},
                        {5000, 1.0f, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.combo);
    EXPECT_NEAR(lumen::weather_intensity(c.combo), c.wetness, 0.0005f);
    EXPECT_NEAR(lumen::weather_rain_intensity(c.combo), c.rain, 0.0005f);
  }
}

TEST(LumenWeatherRules, TheWeatherApproachesItsTargetsAndSnapsWithinAHair) {
  // One long (capped) step from dry at combo 1.
  lumen::WeatherState s = lumen::weather_advance({}, 0.1, 1);
  EXPECT_NEAR(s.rain, 0.10f * (1.0f - std::exp(-0.48f)), 1e-6f);
  EXPECT_NEAR(s.rain, 0.0381f, 0.00005f);
  EXPECT_NEAR(s.wetness, 0.0806f, 0.00005f);
  EXPECT_FLOAT_EQ(float(s.clock), 0.1f);
  // A frame longer than 0.1 s counts as 0.1 s; a negative one as nothing.
  EXPECT_EQ(lumen::weather_advance({}, 3.0, 1).rain, s.rain);
  const lumen::WeatherState still = lumen::weather_advance(s, -1.0, 50);
  EXPECT_EQ(still.rain, s.rain);
  EXPECT_EQ(still.clock, s.clock);
  // Within 0.002 of the target a value lands on it, even without a time step.
  const lumen::WeatherState near = lumen::weather_advance({0.0995f, 0.3285f, 0.0}, 0.0, 1);
  EXPECT_EQ(near.rain, lumen::weather_rain_intensity(1));
  EXPECT_EQ(near.wetness, lumen::weather_intensity(1));
  // Drying is slower than wetting; rain stops faster than the surfaces dry.
  const lumen::WeatherState drying = lumen::weather_advance({1.0f, 1.0f, 10.0}, 0.1, 0);
  EXPECT_NEAR(drying.rain, std::exp(-0.38f), 1e-6f);
  EXPECT_NEAR(drying.wetness, std::exp(-0.052f), 1e-6f);
  // The clock runs only while it rains, and wraps at an hour.
  EXPECT_EQ(lumen::weather_advance({}, 0.1, 0).clock, 0.0);
  EXPECT_NEAR(lumen::weather_advance({0.5f, 0.5f, 3599.95}, 0.1, 30).clock, 0.05, 1e-6);
}

TEST(LumenWeatherRules, AFlashPulsesTwiceAndEchoesAndCrossesTheBoard) {
  lumen::ThunderPath path;
  path.origin = {-100, 100};
  path.destination = {700, 500};
  path.drift = {0, -80};
  path.echo = 0.0f;
  struct Case {
    double age;
    float energy;
  };
  const Case cases[] = {{0.0, 0.0f},   {0.08, 0.57f}, {0.2, 0.43f}, {0.32, 0.705f},
                        {0.5, 0.285f}, {0.65, 0.0f},  {0.9, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.age);
    EXPECT_NEAR(lumen::thunder_pose(path, c.age).energy, c.energy, 0.005f);
  }
  // The echo crests at 0.59 s with its strength and ends with the flash.
  const float plain = lumen::thunder_pose(path, 0.59).energy;
  path.echo = 0.2f;
  EXPECT_NEAR(lumen::thunder_pose(path, 0.59).energy - plain, 0.2f, 0.0005f);
  EXPECT_NEAR(lumen::thunder_pose(path, 0.94).energy, 0.0f, 1e-6f);
  // The light sweeps from origin to destination, bowed by the drift at mid-sweep, and widens.
  const lumen::ThunderPose start = lumen::thunder_pose(path, 0.0);
  EXPECT_EQ(start.position, path.origin);
  EXPECT_FLOAT_EQ(start.texture_scale, 15.6f);
  const lumen::ThunderPose end = lumen::thunder_pose(path, 0.7);
  EXPECT_NEAR(end.position.x, path.destination.x, 1e-3f);
  EXPECT_NEAR(end.position.y, path.destination.y, 1e-3f);
  EXPECT_FLOAT_EQ(end.texture_scale, 18.2f);
  const lumen::ThunderPose middle = lumen::thunder_pose(path, 0.31);
  EXPECT_NEAR(middle.position.x, 300.0f, 0.5f);
  EXPECT_NEAR(middle.position.y, 300.0f - 80.0f, 0.5f);
}

TEST(LumenWeatherRules, TheWindIsCalmInLightRainAndTurnsWithTheClock) {
  struct Case {
    double clock;
    float amount;
    engine::Vector2 wind;
  };
  const Case cases[] = {{0.0, 0.0f, {0, 0}},          {3.7, 0.17f, {0, 0}},
                        {0.0, 0.89f, {131.36f, 0}},   {0.0, 1.0f, {131.36f, 0}},
                        {0.0, 0.53f, {65.68f, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    const engine::Vector2 wind = lumen::rain_wind_at(c.clock, c.amount);
    EXPECT_NEAR(wind.x, c.wind.x, 0.01f);
    EXPECT_NEAR(wind.y, c.wind.y, 0.01f);
  }
  // Never stronger than 176 × 0.97, and in time it blows every way.
  bool left = false;
  bool up = false;
  for (double t = 0.0; t < 20.0; t += 0.05) {
    const engine::Vector2 wind = lumen::rain_wind_at(t, 1.0f);
    EXPECT_LE(wind.length(), 170.73f);
    left = left || wind.x < -50.0f;
    up = up || wind.y < -50.0f;
  }
  EXPECT_TRUE(left);
  EXPECT_TRUE(up);
}

TEST(LumenWeatherRules, TheRainGridCoversTheViewWithAMargin) {
  struct Case {
    engine::Rect2 view;
    int first_x, first_y, columns, rows;
  };
  const Case cases[] = {{{0, 0, 664, 1230}, -8, -8, 44, 68},
                        {{-28.5f, -10, 720, 1280}, -10, -9, 47, 70},
                        {{0, 0, 0, 0}, -8, -8, 16, 16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.columns);
    const lumen::RainGrid grid = lumen::rain_grid(c.view);
    EXPECT_EQ(grid.first_x, c.first_x);
    EXPECT_EQ(grid.first_y, c.first_y);
    EXPECT_EQ(grid.columns, c.columns);
    EXPECT_EQ(grid.rows, c.rows);
  }
  EXPECT_EQ(lumen::rain_grid({0, 0, 664, 1230}).count(), 2992);
  const engine::Rect2 laid{0, 0, 664, 1230};
  EXPECT_FALSE(lumen::rain_needs_layout(laid, {24, 0, 664, 1230}));
  EXPECT_FALSE(lumen::rain_needs_layout(laid, {0, -24, 664, 1230}));
  EXPECT_TRUE(lumen::rain_needs_layout(laid, {24.5f, 0, 664, 1230}));
  EXPECT_TRUE(lumen::rain_needs_layout(laid, {17, 17, 664, 1230}));
  EXPECT_TRUE(lumen::rain_needs_layout(laid, {0, 0, 664, 1231}));
}

TEST(LumenWeatherRules, EachDropFallsOntoItsCellJustBeforeItsRingOpens) {
  const engine::Vector2 wind{60, 10};
  int falling = 0;
  int active = 0;
  for (int cell = 0; cell < 400; ++cell) {
    const int x = cell % 20 - 10;
    const int y = cell / 20 - 10;
    const auto seed = lumen::rain_cell_seed(x, y);
    for (float v : seed) {
      EXPECT_GE(v, 0.0f);
      EXPECT_LT(v, 1.0f);
    }
    if (!lumen::rain_cell_active(seed, 1.0f)) continue;
    ++active;
    // Just before the ring's phase wraps to 0, the drop is about to land inside its own cell.
    const double rate = 0.9 + 0.6 * double(seed[0]);
    const double landing = (1.0 - double(seed[1])) / rate;
    const lumen::RainDrop drop = lumen::rain_drop(x, y, landing - 1e-4, 1.0f, wind);
    ASSERT_TRUE(drop.falling);
    EXPECT_GE(drop.head.x, float(x) * 24.0f);
    EXPECT_LT(drop.head.x, float(x + 1) * 24.0f);
    EXPECT_GE(drop.head.y, float(y) * 24.0f - 0.1f);
    EXPECT_LT(drop.head.y, float(y + 1) * 24.0f);
    EXPECT_EQ(drop.velocity, wind + engine::Vector2(0, 760));
    // Right after landing it waits for its next fall.
    EXPECT_FALSE(lumen::rain_drop(x, y, landing + 0.01, 1.0f, wind).falling);
    falling += lumen::rain_drop(x, y, 1.234, 1.0f, wind).falling ? 1 : 0;
  }
  // Full rain wets every cell; at any moment a small share of the drops is in the air.
  EXPECT_EQ(active, 400);
  EXPECT_GT(falling, 20);
  EXPECT_LT(falling, 120);
  // No rain, no drops; light rain, fewer cells.
  EXPECT_FALSE(lumen::rain_drop(0, 0, 0.5, 0.0f, wind).falling);
  int light = 0;
  for (int cell = 0; cell < 400; ++cell) {
    light += lumen::rain_cell_active(lumen::rain_cell_seed(cell % 20, cell / 20), 0.3f) ? 1 : 0;
  }
  EXPECT_GT(light, 60);
  EXPECT_LT(light, 180);
}

TEST(LumenPreviewQuads, ARowGivesItsHaloAndEightCells) {
  const std::vector<int> row3{24, 25, 26, 27, 28, 29, 30, 31};
  const lumen::PreviewLayout layout = lumen::preview_layout(row3, 72, 74, 8);
  EXPECT_EQ(layout.rows, std::vector<int>{3});
  EXPECT_TRUE(layout.columns.empty());
  ASSERT_EQ(layout.quads.size(), 9u);
  EXPECT_EQ(layout.quads[0].rect, engine::Rect2(-9, 213, 608, 90));
  EXPECT_EQ(layout.quads[0].data, engine::Color(0, 0, 1, 1));
  for (int k = 0; k < 8; ++k) {
    SCOPED_TRACE(k);
    const lumen::PreviewQuad& cell = layout.quads[std::size_t(1 + k)];
    EXPECT_EQ(cell.rect, engine::Rect2(float(k) * 74 - 9, 213, 90, 90));
    EXPECT_FLOAT_EQ(cell.data.r, float(k) * 0.125f);
    EXPECT_FLOAT_EQ(cell.data.g, 0.375f);
    EXPECT_FLOAT_EQ(cell.data.b, 0.25f);
  }
}

TEST(LumenPreviewQuads, ARowAndAColumnMeetInOneCell) {
  // What the game lists for row 2 and column 5: the row left to right, then the column top to
  // bottom without the crossing.
  std::vector<int> cells;
  for (int c = 0; c < 8; ++c) cells.push_back(16 + c);
  for (int r = 0; r < 8; ++r) {
    if (r != 2) cells.push_back(r * 8 + 5);
  }
  const lumen::PreviewLayout layout = lumen::preview_layout(cells, 72, 74, 8);
  EXPECT_EQ(layout.rows, std::vector<int>{2});
  EXPECT_EQ(layout.columns, std::vector<int>{5});
  ASSERT_EQ(layout.quads.size(), 1u + 1u + 15u);
  EXPECT_EQ(layout.quads[1].rect, engine::Rect2(361, -9, 90, 608));
  EXPECT_EQ(layout.quads[1].data, engine::Color(1, 0, 1, 1));
  int crossings = 0;
  for (std::size_t i = 2; i < layout.quads.size(); ++i) {
    const engine::Color d = layout.quads[i].data;
    const bool in_row = d.g == 0.25f;
    const bool in_column = d.r == 0.625f;
    SCOPED_TRACE(i);
    EXPECT_FLOAT_EQ(d.b, (in_row ? 0.25f : 0.0f) + (in_column ? 0.5f : 0.0f));
    crossings += in_row && in_column ? 1 : 0;
  }
  EXPECT_EQ(crossings, 1);
  // Cells of no complete line get no halo of a line; stray indices are left out.
  const lumen::PreviewLayout partial = lumen::preview_layout({0, 1, 99, -1}, 72, 74, 8);
  EXPECT_TRUE(partial.rows.empty());
  ASSERT_EQ(partial.quads.size(), 2u);
  EXPECT_EQ(partial.quads[1].data.b, 0.0f);
}

}  // namespace
