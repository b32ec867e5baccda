// The toybox backdrop leaves out what the opaque board and tray art hide: the parts it draws
// cover every other point of the screen exactly once, and what it leaves out always lies inside
// that art, through the board's bump and only while the art shows.

#include "themes/graphit/toybox/toybox_backdrop.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace themes::toybox {
namespace {

using engine::Rect2;
using engine::Vector2;

bool inside(const Rect2& box, Vector2 p) {
  return p.x >= box.position.x && p.x < box.end().x && p.y >= box.position.y && p.y < box.end().y;
}

struct PartsCase {
  const char* name;
  std::vector<Rect2> hidden;
};

TEST(ToyboxBackdropParts, CoverEveryUnhiddenPointOnceAndNoHiddenOne) {
  const Rect2 area{0, 0, 720, 1280};
  const std::vector<PartsCase> cases = {
      {"nothing hidden", {}},
      {"the board", {{41, 301, 614, 614}}},
      {"board and tray", {{41, 301, 614, 614}, {60, 960, 600, 150}}},
      {"touching the edges", {{0, 0, 720, 100}, {0, 1200, 300, 80}}},
      {"overlapping", {{100, 100, 300, 300}, {250, 250, 300, 300}}},
      {"side by side in one band", {{10, 500, 100, 100}, {300, 450, 100, 200}}},
      {"partly outside", {{-50, -50, 200, 200}, {650, 1200, 300, 300}}},
      {"wholly outside", {{800, 0, 100, 100}}},
  };
  for (const PartsCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Rect2> parts = uncovered_parts(area, c.hidden);
    // Sample at pixel centres on a coarse grid, plus the pixels beside every cut.
    std::vector<float> xs, ys;
    for (float v = 0.5f; v < 720.0f; v += 7.0f) xs.push_back(v);
    for (float v = 0.5f; v < 1280.0f; v += 7.0f) ys.push_back(v);
    for (const Rect2& h : c.hidden) {
      for (float d : {-0.5f, 0.5f}) {
        xs.insert(xs.end(), {h.position.x + d, h.end().x + d});
        ys.insert(ys.end(), {h.position.y + d, h.end().y + d});
      }
    }
    for (float x : xs) {
      for (float y : ys) {
        if (!inside(area, {x, y})) continue;
        int covering = 0;
        for (const Rect2& part : parts) covering += inside(part, {x, y}) ? 1 : 0;
        bool hidden = false;
        for (const Rect2& h : c.hidden) hidden = hidden || inside(h, {x, y});
        ASSERT_EQ(covering, hidden ? 0 : 1) << "at " << x << ", " << y;
      }
    }
  }
  EXPECT_EQ(uncovered_parts(area, {}).size(), 1u);
  // The board and the tray: above, beside the board, between, beside the tray, below.
  EXPECT_EQ(uncovered_parts(area, cases[2].hidden).size(), 7u);
}

}  // namespace
}  // namespace themes::toybox
