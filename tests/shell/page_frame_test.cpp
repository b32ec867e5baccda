// The page frame's figures: how the front end and a page of each kind fit the safe areas of a
// phone-sized window and of a tablet.

#include "shell/page_frame.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The play layout's scale, as the game node sets it.
float layout_scale_for(engine::Vector2 safe) {
  return std::min(safe.x / 664.0f, safe.y / 1230.0f);
}

TEST(PageFrame, FiguresAtTwoSafeAreas) {
  struct Case {
    engine::Vector2 safe;
    const char* route;
    float layout_scale, menu_scale, ratio;
    bool scrolls;
    float side_margin;  // page x in front-end units
  };
  const Case cases[] = {
      {{720, 1280}, "scores", 1.0407f, 1.0f, 0.9609f, false, 0.0f},
      {{720, 1280}, "settings", 1.0407f, 1.0f, 0.9609f, false, 0.0f},
      {{1536, 2048}, "scores", 1.6650f, 2.1333f, 1.2813f, true, 0.0f},
      {{1536, 2048}, "home", 1.6650f, 1.6926f, 1.0166f, true, 95.3f},
      {{1536, 2048}, "settings", 1.6650f, 2.1333f, 1.2813f, false, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.safe.x << "x" << c.safe.y << " " << c.route);
    const float scale = layout_scale_for(c.safe);
    EXPECT_NEAR(scale, c.layout_scale, 1e-3);
    const shell::FrontEndGeometry g =
        shell::frontend_geometry({{0, 0}, c.safe}, c.safe, scale, c.route, false);
    EXPECT_NEAR(g.size.y, 1230.0f, 0.05f);
    EXPECT_NEAR(g.menu_scale, c.menu_scale, 1e-3);
    EXPECT_NEAR(g.ratio, c.ratio, 1e-3);
    EXPECT_EQ(g.scrolls, c.scrolls);
    EXPECT_NEAR(g.page_position.x, c.side_margin, 0.1f);
  }
}

TEST(PageFrame, PagesSitWhereTheirRouteSays) {
  // At 720 x 1280 the high-score page is 1160 × 0.961 high and starts at the top; the settings
  // page is centred vertically, from a round a little taller.
  const engine::Rect2 safe{{0, 0}, {720, 1280}};
  const float scale = layout_scale_for(safe.size);
  const shell::FrontEndGeometry scores =
      shell::frontend_geometry(safe, safe.size, scale, "scores", false);
  EXPECT_NEAR(scores.content_height, 1160.0f * 0.9609f, 0.1f);
  EXPECT_EQ(scores.page_position.y, 0.0f);
  // The home page there fills the front end exactly and does not scroll.
  const shell::FrontEndGeometry start =
      shell::frontend_geometry(safe, safe.size, scale, "home", false);
  EXPECT_NEAR(start.content_height, 1230.0f, 0.01f);
  EXPECT_FALSE(start.scrolls);
  const shell::FrontEndGeometry home =
      shell::frontend_geometry(safe, safe.size, scale, "settings", false);
  const shell::FrontEndGeometry in_game =
      shell::frontend_geometry(safe, safe.size, scale, "settings", true);
  EXPECT_NEAR(home.page_position.y, (1230.0f - 744.0f * 0.9609f) / 2, 0.1f);
  EXPECT_NEAR(in_game.page_position.y, (1230.0f - 770.0f * 0.9609f) / 2, 0.1f);
  // A safe area below a notch: the front end starts there, the backdrop covers the whole
  // viewport.
  const engine::Rect2 notched{{0, 90}, {720, 1190}};
  const float notched_scale = layout_scale_for(notched.size);
  const shell::FrontEndGeometry g =
      shell::frontend_geometry(notched, {720, 1280}, notched_scale, "home", false);
  EXPECT_EQ(g.position, (engine::Vector2{0, 90}));
  EXPECT_NEAR(g.cover_position.y, -90.0f / notched_scale, 1e-3);
  EXPECT_NEAR(g.cover_size.y, 1280.0f / notched_scale, 1e-3);
}

}  // namespace
