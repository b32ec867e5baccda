// The Retro LCD animation: how many ticks a clear lasts at each LCD strength, the sweep along
// cleared rows and columns, the afterimage, the hot pixels the overload takes over, the corner
// sparks of a placement and a new start replacing a running one.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "board/score_rules.hpp"
#include "themes/retro-handheld/lcd_effects_model.hpp"
#include "themes/retro-handheld/retro_rules.hpp"

namespace themes::retro {
namespace {

using Kind = LcdSquare::Kind;

// All 64 cells share one colour, so the checks below can depend only on place and time.
std::array<engine::Color, 64> palette_colors() {
  std::array<engine::Color, 64> colors;
  colors.fill(engine::Color{0.3f, 0.6f, 0.8f, 1.0f});
  return colors;
}

// Runs the animation at 60 Hz and returns every tick it showed.
std::vector<int> ticks_shown(LcdEffects& fx) {
  // The list starts with the tick already showing, so its size counts tick 0 as well. The limit of
  // 600 steps ends the loop even if the animation never stops running.
  std::vector<int> shown{fx.frame()};
  for (int i = 0; i < 600 && fx.running(); ++i) {
    if (fx.advance(1.0 / 60.0)) shown.push_back(fx.frame());
  }
  return shown;
}

int count(const std::vector<LcdSquare>& squares, Kind kind) {
  return int(std::count_if(squares.begin(), squares.end(),
                           [kind](const LcdSquare& s) { return s.kind == kind; }));
}

// A cell's index is row * 8 + column, so row 2 runs from 2 * 8 = 16 to 23.
const std::array<int, 8> kRowTwo{16, 17, 18, 19, 20, 21, 22, 23};
const std::array<int, 1> kRows{2};

TEST(RetroLcdEffects, AClearLastsElevenTicksAtStrengthZeroAndNineteenAtOne) {
  const auto colors = palette_colors();
  // The three cases lie on 11 + 8 * strength: at 0.5 that gives 15 ticks.
  const struct {
    double strength;
    int ticks;
  } cases[] = {{0.0, 11}, {0.5, 15}, {1.0, 19}};
  for (const auto& c : cases) {
    LcdEffects fx;
    fx.begin(kRowTwo, colors, kRows, true, false, c.strength);
    const std::vector<int> shown = ticks_shown(fx);
    EXPECT_EQ(int(shown.size()), c.ticks) << c.strength;
    // Ticks count from 0, so 11 shown ticks end on tick 10. Together with the size check, this
    // catches a tick passed over or shown twice.
    EXPECT_EQ(shown.back(), c.ticks - 1);
    EXPECT_FALSE(fx.running());
  }
  LcdEffects placement;
  // Full strength is passed on purpose: a placement ignores it, leaves no afterimage and keeps its
  // five ticks, 0 to 4.
  placement.begin(kRowTwo, colors, {}, false, false, 1.0);
  EXPECT_EQ(placement.afterimage(), 0.0);
  EXPECT_EQ(ticks_shown(placement).size(), 5u);
}

TEST(RetroLcdEffects, RowsSweepLeftToRightAndColumnsTopToBottom) {
  const auto colors = palette_colors();
  LcdEffects fx;
  fx.begin(kRowTwo, colors, kRows, true, false, 0.0);
  // Only Tile squares count here; flashes and afterimages may lie over the same column. Cells are
  // 74 units apart, so column 3 starts at x = 222.
  auto tile_at = [&](int column) {
    for (const LcdSquare& s : fx.squares())
      if (s.kind == Kind::Tile && s.rect.position.x == 74.0f * column) return true;
    return false;
  };
  std::vector<int> last_tick(8, -1);
  // Each tick is looked at before time moves on, so tick 0 is included and the last tick that
  // still shows a column overwrites the earlier ones. Checking running() as well keeps the loop
  // going when rounding leaves a step just short of a tick.
  do {
    for (int x = 0; x < 8; ++x)
      if (tile_at(x)) last_tick[x] = fx.frame();
  } while ((fx.advance(TICK) || fx.running()) && fx.frame() < 12);
  EXPECT_EQ(last_tick[0], 1);  // leftmost shows until tick 1
  EXPECT_EQ(last_tick[7], 8);  // rightmost until tick 8

  const std::array<int, 2> column{5, 13};  // column 5, rows 0 and 1
  LcdEffects col;
  // With no cleared rows passed, the same kind of clear sweeps by row instead of by column.
  col.begin(column, colors, {}, true, false, 0.0);
  // The small extra time carries the clock surely past the second tick. By then the row 0 tile,
  // last shown on tick 1, is gone and the row 1 tile at y = 74 remains.
  col.advance(2 * TICK + 0.001);
  const std::vector<LcdSquare> squares = col.squares();
  ASSERT_EQ(count(squares, Kind::Tile), 1);  // the top tile went first
  EXPECT_EQ(std::find_if(squares.begin(), squares.end(),
                         [](const LcdSquare& s) { return s.kind == Kind::Tile; })
                ->rect.position.y,
            74.0f);
}

TEST(RetroLcdEffects, FlashesHotAtTickZeroAndJustBeforeTheCellGoes) {
  const auto colors = palette_colors();
  const std::array<int, 1> cell{19};  // column 3 of row 2
  LcdEffects fx;
  fx.begin(cell, colors, kRows, true, false, 0.0);
  std::vector<int> flashes;
  for (int tick = 0; fx.running(); ++tick) {
    if (count(fx.squares(), Kind::Flash) > 0) flashes.push_back(fx.frame());
    fx.advance(TICK + 1e-6);
  }
  // The sweep reaches a cell by its column, not by its place in the list: column 3 shows its tile
  // until tick 3 + 1 = 4, which is where the second flash falls.
  EXPECT_EQ(flashes, (std::vector<int>{0, 4}));
}

TEST(RetroLcdEffects, AfterimagesOnlyWithLcdStrength) {
  const auto colors = palette_colors();
  for (double strength : {0.0, 1.0}) {
    LcdEffects fx;
    fx.begin(kRowTwo, colors, kRows, true, false, strength);
    // Summed over the whole run, because the test fixes only whether afterimages appear, not on
    // which tick.
    int afterimages = 0;
    while (fx.running()) {
      afterimages += count(fx.squares(), Kind::Afterimage);
      fx.advance(TICK + 1e-6);
    }
    EXPECT_EQ(afterimages > 0, strength > 0.0) << strength;
  }
}

TEST(RetroLcdEffects, HotPixelsUnlessTheOverloadTakesThem) {
  const auto colors = palette_colors();
  for (bool combo_pixels : {false, true}) {
    LcdEffects fx;
    fx.begin(kRowTwo, colors, kRows, true, combo_pixels, 0.0);
    fx.advance(2 * TICK + 1e-6);  // tick 2: the leftmost cell's sparks
    EXPECT_EQ(count(fx.squares(), Kind::HotPixel), combo_pixels ? 0 : 4);
  }
  // The threshold lies between combo 3 and 4, and the third argument must stay below the window:
  // equal to it already counts as lapsed. A false first argument refuses even a combo of 6.
  const int window = board::COMBO_WINDOW;
  EXPECT_TRUE(overload_takes_sparks(true, 4, 1, window));
  EXPECT_FALSE(overload_takes_sparks(true, 3, 1, window));
  EXPECT_FALSE(overload_takes_sparks(true, 6, window, window));  // the combo lapsed
  EXPECT_FALSE(overload_takes_sparks(false, 6, 0, window));
}

TEST(RetroLcdEffects, CornerSparksCloseInAndFadeOverThreeTicks) {
  const auto colors = palette_colors();
  // Cell 0 sits at (0, 0) and cell 9 at (74, 74). Each gives four sparks in placement order, so
  // squares[0] to [3] belong to the first cell and squares[4] opens the second.
  const std::array<int, 2> placed{0, 9};
  LcdEffects fx;
  fx.begin(placed, colors, {}, false, false, 0.0);
  // The inset grows by 4 a tick while alpha drops by 0.23. The last corner mirrors the first
  // within 72 units: at inset 3 a 6-unit spark covers 3 to 9 on one side and 63 to 69 on the
  // other.
  const struct {
    float inset;
    float alpha;
  } ticks[] = {{3, 0.78f}, {7, 0.55f}, {11, 0.32f}};
  for (const auto& t : ticks) {
    const std::vector<LcdSquare> squares = fx.squares();
    ASSERT_EQ(count(squares, Kind::Spark), 8);
    EXPECT_EQ(squares[0].rect, (engine::Rect2{t.inset, t.inset, 6, 6}));
    EXPECT_EQ(squares[3].rect.position, (engine::Vector2{66 - t.inset, 66 - t.inset}));
    EXPECT_EQ(squares[4].rect.position, (engine::Vector2{74 + t.inset, 74 + t.inset}));
    EXPECT_FLOAT_EQ(squares[0].alpha, t.alpha);
    fx.advance(TICK + 1e-6);
  }
  EXPECT_TRUE(fx.squares().empty());  // ticks 3 and 4 show nothing
}

TEST(RetroLcdEffects, ANewPlacementReplacesARunningClear) {
  const auto colors = palette_colors();
  LcdEffects fx;
  fx.begin(kRowTwo, colors, kRows, true, false, 1.0);
  // The clear is stopped early, on about tick 5 of 19, so squares left over from it would still
  // show up in the counts below.
  fx.advance(5 * TICK);
  const std::array<int, 1> placed{40};
  fx.begin(placed, colors, {}, false, false, 0.0);
  EXPECT_EQ(fx.frame(), 0);
  EXPECT_EQ(fx.last_frame(), 4);
  EXPECT_EQ(count(fx.squares(), Kind::Tile), 0);
  EXPECT_EQ(count(fx.squares(), Kind::Spark), 4);
}

}  // namespace
}  // namespace themes::retro
