// The play header and the touch unit: places at the logical heights the game meets, the Retro
// look's wider margins, and touch targets at the pixel densities and screen scales of desktops
// and phones.

#include "shell/play_header.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

float board_top(float height) {
  return std::max(300.0f, 0.233f * height);
}

TEST(PlayHeader, PlacesAtEachLogicalHeight) {
  struct Case {
    float height, board_top, centre, gear_top, group_top, score_top;
  };
  const Case cases[] = {
      {1230, 300, 104.55f, 65.55f, 80.05f, 143},
      {1280, 300, 108.8f, 69.8f, 84.3f, 143},
      {1500, 349.5f, 127.5f, 88.5f, 103, 192.5f},
      {2000, 466, 170, 131, 145.5f, 309},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    EXPECT_NEAR(board_top(c.height), c.board_top, 1e-3);
    EXPECT_NEAR(shell::play_header_center(c.height, c.board_top), c.centre, 1e-3);
    const shell::PlayHeader h = shell::play_header({664, c.height}, c.board_top, -1);
    EXPECT_NEAR(h.gear.position.y, c.gear_top, 1e-3);
    EXPECT_NEAR(h.record_group.y, c.group_top, 1e-3);
    EXPECT_NEAR(h.score_top, c.score_top, 1e-3);
  }
  // The header never comes closer than 173 to the board, nor higher than 85.
  EXPECT_EQ(shell::play_header_center(900, 300), 85.0f);
  EXPECT_EQ(shell::play_header_center(5000, 300), 127.0f);
}

TEST(PlayHeader, RetroMovesTheGearAndTheRecordGroupInwards) {
  const shell::PlayHeader normal = shell::play_header({664, 1230}, 300, 1);
  const shell::PlayHeader retro = shell::play_header({664, 1230}, 300, shell::RETRO_LOOK_ID);
  EXPECT_EQ(normal.gear, (engine::Rect2{{562, 65.55f}, {78, 78}}));
  EXPECT_EQ(retro.gear.position.x, 550.0f);
  EXPECT_EQ(normal.record_group.x, 24.0f);
  EXPECT_EQ(retro.record_group.x, 36.0f);
  EXPECT_EQ(shell::PLAY_RECORD_TEXT_WIDTH, 174.0f);
}

TEST(TouchUnits, FollowPixelDensityWithinBounds) {
  struct Case {
    const char* os;
    double dpi;
    float screen_scale, layout_scale, units;
  };
  const Case cases[] = {
      {"Linux", 96, 1.0f, 1.04f, 88},      // desktop: density 1, the lower bound
      {"Linux", 480, 1.0f, 0.3f, 160},     // desktops ignore their dots per inch
      {"Android", 480, 1.5f, 1.0f, 96},    // density 3 shown at 1.5 pixels per viewport pixel
      {"iOS", 640, 1.0f, 1.0f, 168},       // density 4 would give 192
      {"Android", 1000, 1.0f, 1.0f, 168},  // density clamped to 4
      {"Android", 100, 0.5f, 1.0f, 96},    // density at least 1
      {"Android", 320, 0.0f, 1.0f, 168},   // a screen scale of 0 counts as 0.01
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.os << " " << c.dpi);
    const float density = shell::screen_density(c.os, c.dpi);
    EXPECT_NEAR(shell::touch_units(density, c.screen_scale, c.layout_scale), c.units, 1e-3);
  }
}

}  // namespace
