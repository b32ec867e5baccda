#include "feedback/rewards/pattern_model.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "feedback/rewards/spectacle_rules.hpp"
#include "themes/catalog/theme_catalog.hpp"

namespace feedback::rewards {
namespace {

using Kind = PatternShape::Kind;
using engine::Color;

const Color kTint{0.9f, 0.2f, 0.4f, 1.0f};

std::vector<PatternShape> at(BoardClearPattern pattern, float age) {
  return pattern_shapes(pattern, age, kTint);
}

// Every pattern draws over its 0.82 s, in its own shapes, and nothing once it has run.
TEST(BoardClearPattern, EachPatternDrawsItsOwnShapesOverItsDurationThenNothing) {
  struct Case {
    BoardClearPattern pattern;
    Kind kind;
    std::size_t most;  // shapes at most in one frame
  };
  for (const Case& c : {Case{BoardClearPattern::Tiles, Kind::Square, 64},
                        Case{BoardClearPattern::Scan, Kind::Bar, 64},
                        Case{BoardClearPattern::Graphite, Kind::Stroke, 256},
                        Case{BoardClearPattern::Ripples, Kind::Ring, 6},
                        Case{BoardClearPattern::Prism, Kind::Diamond, 6}}) {
    SCOPED_TRACE(int(c.pattern));
    bool drew = false;
    for (float age = 0.0f; age < PATTERN_DURATION; age += 1.0f / 60.0f) {
      const std::vector<PatternShape> shapes = at(c.pattern, age);
      EXPECT_LE(shapes.size(), c.most);
      for (const PatternShape& s : shapes) {
        EXPECT_EQ(s.kind, c.kind);
        EXPECT_GT(s.color.a, 0.0f);
        EXPECT_LE(s.color.a, 1.0f);
      }
      drew = drew || !shapes.empty();
    }
    EXPECT_TRUE(drew);
    EXPECT_TRUE(at(c.pattern, PATTERN_DURATION).empty());
    EXPECT_TRUE(at(c.pattern, 5.0f).empty());
  }
}

// A tiles square shrinks from 62 towards 26 as its cell's wave passes; the wave runs from the
// top-left corner to the bottom-right one.
TEST(BoardClearPattern, TilesSquaresShrinkFrom62To26AlongTheDiagonal) {
  // The first cell's wave: phase = time / 0.40.
  const auto first_side = [](float age) {
    for (const PatternShape& s : at(BoardClearPattern::Tiles, age)) {
      if (s.center.x < -250 && s.center.y < -250) return s.size;
    }
    return -1.0f;
  };
  EXPECT_LT(first_side(0.0f), 0.0f);  // envelope 0: nothing yet
  EXPECT_NEAR(first_side(0.01f), 62.0f - 36.0f * (0.01f / 0.82f / 0.4f), 0.01f);
  const float early = first_side(0.05f), late = first_side(0.30f);
  EXPECT_GT(early, late);
  EXPECT_GT(late, 26.0f);
  // At 0.3 s the far corner (order 1, phase < 0) has not started.
  for (const PatternShape& s : at(BoardClearPattern::Tiles, 0.30f)) {
    EXPECT_FALSE(s.center.x > 250 && s.center.y > 250);
    EXPECT_FLOAT_EQ(s.width, 3.0f);
  }
  // The far corner's wave runs at the end: order 1 reaches phase 0.5 at time 0.73.
  bool far = false;
  for (const PatternShape& s : at(BoardClearPattern::Tiles, 0.73f * 0.82f)) {
    if (s.center.x > 250 && s.center.y > 250) {
      far = true;
      EXPECT_NEAR(s.size, 44.0f, 0.2f);
    }
  }
  EXPECT_TRUE(far);
}

// Scan goes row by row: all cells of a row share a pose, and lower rows trail.
TEST(BoardClearPattern, ScanRunsRowByRowFromTheTop) {
  const std::vector<PatternShape> shapes = at(BoardClearPattern::Scan, 0.25f);
  ASSERT_FALSE(shapes.empty());
  float top_row = -1000;
  for (const PatternShape& s : shapes) {
    EXPECT_FLOAT_EQ(s.height, 5.0f);
    top_row = std::max(top_row, s.center.y);
  }
  // Whole rows only, each with eight bars.
  EXPECT_EQ(shapes.size() % 8, 0u);
  for (const PatternShape& s : shapes) {
    if (s.center.y == shapes.front().center.y) {
      EXPECT_FLOAT_EQ(s.size, shapes.front().size);
    }
  }
  EXPECT_LT(top_row, 259.0f);  // the last row has not begun
}

// Ripples grow from 12 to 354 units and prism diamonds from 8 to 312, easing out.
TEST(BoardClearPattern, RipplesAndPrismGrowToTheirReach) {
  struct Case {
    BoardClearPattern pattern;
    float from, to;
  };
  for (const Case& c : {Case{BoardClearPattern::Ripples, 12.0f, 354.0f},
                        Case{BoardClearPattern::Prism, 8.0f, 312.0f}}) {
    SCOPED_TRACE(int(c.pattern));
    float smallest = 1e9f, largest = 0.0f, last_first = 0.0f;
    std::size_t last_count = 0;
    for (float age = 0.001f; age < PATTERN_DURATION; age += 0.005f) {
      const std::vector<PatternShape> shapes = at(c.pattern, age);
      if (shapes.empty()) continue;
      // The first ring or diamond grows monotonically until it has faded out.
      if (shapes.size() == last_count) {
        EXPECT_GE(shapes.front().size, last_first - 1e-3f);
      }
      last_first = shapes.front().size;
      last_count = shapes.size();
      for (const PatternShape& s : shapes) {
        const float core = c.pattern == BoardClearPattern::Ripples && s.width < 4 ? s.size - 4 : s.size;
        smallest = std::min(smallest, core);
        largest = std::max(largest, core);
      }
    }
    EXPECT_NEAR(smallest, c.from, 2.0f);
    EXPECT_LE(largest, c.to + 1e-3f);
    EXPECT_GT(largest, c.to - 10.0f);
  }
  // A ripple's thin highlight ring stands 4 units outside its wide tinted one.
  const std::vector<PatternShape> ripples = at(BoardClearPattern::Ripples, 0.2f);
  ASSERT_GE(ripples.size(), 2u);
  EXPECT_FLOAT_EQ(ripples[1].size - ripples[0].size, 4.0f);
  EXPECT_FLOAT_EQ(ripples[0].width, 22.0f);
  EXPECT_FLOAT_EQ(ripples[1].width, 3.2f);
}

// What follows on the new look depends on the pair (cleared look's pattern, new look).
TEST(SpectacleChoice, RainFollowsATilesLookAndTheFinaleSkipsHoloAndCeramic) {
  using themes::BoardClearPattern;
  struct Case {
    BoardClearPattern cleared;
    int landed;
    bool reduced;
    bool rain, finale;
  };
  const int holo = themes::HoloTheme::ID, ceramic = themes::CeramicTheme::ID;
  for (const Case& c : {
           Case{BoardClearPattern::Tiles, holo, false, true, false},
           Case{BoardClearPattern::Tiles, ceramic, false, true, false},
           Case{BoardClearPattern::Tiles, 1, false, true, true},
           Case{BoardClearPattern::Prism, 0, false, false, true},   // a Holo clear
           Case{BoardClearPattern::Prism, 8, false, false, true},
           Case{BoardClearPattern::Prism, holo, false, false, false},
           Case{BoardClearPattern::Scan, ceramic, false, false, false},
           Case{BoardClearPattern::Tiles, 1, true, true, false},  // the rain refuses by itself
       }) {
    SCOPED_TRACE(testing::Message() << int(c.cleared) << " -> " << c.landed);
    const SpectacleChoice choice = spectacle_choice(c.cleared, c.landed, c.reduced);
    EXPECT_EQ(choice.rain, c.rain);
    EXPECT_EQ(choice.finale, c.finale);
  }
  // The Holo look's own pattern is the prism.
  EXPECT_EQ(themes::board_clear_pattern(holo, themes::HoloTheme::LOOK),
            BoardClearPattern::Prism);
}

}  // namespace
}  // namespace feedback::rewards
