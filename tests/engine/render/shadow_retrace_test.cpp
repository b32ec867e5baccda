// Where a shadow map is traced again when only its occluders changed.

#include "engine/render/shadow_retrace.hpp"

#include "shadow_rays.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace engine {
namespace {

// Every pixel a box shadows lies in what shadow_behind gives, from whichever side the light
// sees it, the box cut by the reach's edge included; and seen from one side the shadow leaves
// out what lies before the box.
TEST(ShadowRetrace, TheShadowBehindABoxHoldsEveryPixelItShadows) {
  const Rect2 reach(0, 0, 200, 160);
  const Vector2 light(100, 80);
  struct Case {
    const char* where;
    Rect2 box;
    bool leaves_some_out;
  };
  const Case cases[] = {
      {"right", Rect2(130, 70, 20, 20), true},
      {"left", Rect2(40, 60, 10, 30), true},
      {"above", Rect2(90, 20, 30, 8), true},
      {"below", Rect2(60, 120, 90, 10), true},
      {"up and right", Rect2(140, 20, 20, 20), true},
      {"next to the light", Rect2(108, 60, 4, 40), true},
      {"over the light", Rect2(90, 70, 20, 20), false},
      {"cut by the reach", Rect2(180, 100, 60, 30), true},
      {"beyond the reach", Rect2(210, 10, 20, 20), true},
  };
  for (const float smoothing : {0.0f, 1.65f, 6.0f}) {
    for (const Case& c : cases) {
      const Rect2 shadow = shadow_behind(c.box, light, 0.5f * smoothing, reach);
      int shadowed = 0;
      for (int y = 0; y < 160; ++y) {
        for (int x = 0; x < 200; ++x) {
          const Vector2 p(float(x) + 0.5f, float(y) + 0.5f);
          if (!shadowed_by(p, c.box, light, smoothing)) continue;
          ++shadowed;
          ASSERT_TRUE(shadow.has_point(p))
              << c.where << " smoothing " << smoothing << " at " << x << ", " << y;
        }
      }
      if (c.leaves_some_out) {
        EXPECT_LT(shadow.get_area(), reach.get_area()) << c.where;
      }
      if (std::string(c.where) != "beyond the reach") {
        EXPECT_GT(shadowed, 0) << c.where;
      }
    }
  }
  // A light past the reach's edge: any box may shadow anything.
  const Rect2 cut(0, 0, 90, 160);
  EXPECT_EQ(shadow_behind(Rect2(40, 60, 10, 10), light, 1, cut), cut);
}

bool covers(const std::vector<TracedArea>& areas, const Rect2& shadow) {
  for (const TracedArea& a : areas)
    if (float(a.x0) <= shadow.position.x && float(a.y0) <= shadow.position.y &&
        float(a.x1) >= shadow.end().x && float(a.y1) >= shadow.end().y)
      return true;
  return false;
}

// The same occluders in another order change nothing; one that moved is traced again where it
// shadowed and where it shadows now, and the still ones only there.
TEST(ShadowRetrace, OnlyTheShadowsOfOccludersThatChangedAreTracedAgain) {
  const TracedArea whole{0, 0, 200, 160};
  const Rect2 reach(0, 0, 200, 160);
  const Vector2 light(100, 80);
  const Rect2 still(40, 60, 10, 30), was(130, 70, 20, 20), now(134, 74, 20, 20);
  const auto same = shadow_changes(row_of({still, was}), row_of({was, still}), light, 2, whole);
  ASSERT_TRUE(same);
  EXPECT_TRUE(same->empty());

  const auto moved = shadow_changes(row_of({still, was}), row_of({still, now}), light, 2, whole);
  ASSERT_TRUE(moved);
  ASSERT_FALSE(moved->empty());
  EXPECT_TRUE(covers(*moved, shadow_behind(was, light, 1, reach)));
  EXPECT_TRUE(covers(*moved, shadow_behind(now, light, 1, reach)));
  long long pixels = 0;
  for (const TracedArea& a : *moved) {
    pixels += a.pixels();
    EXPECT_GT(a.x0, 100) << "the still occluder's side is kept";
  }
  EXPECT_LT(pixels, whole.pixels() / 2);

  // One new occluder over the light shadows anything: tracing in parts saves nothing.
  EXPECT_FALSE(
      shadow_changes(row_of({still}), row_of({still, Rect2(95, 75, 10, 10)}), light, 2, whole));
  // A row cut short is not read as occluders.
  std::vector<float> cut = row_of({still});
  cut.pop_back();
  EXPECT_FALSE(shadow_changes(cut, row_of({still}), light, 2, whole));
}

// A map of coarser texels is traced again in whole texels, from the reach's corner, over all
// the pixels a map of pixels would trace again and the margin a filtered read needs.
TEST(ShadowRetrace, TheChangesOfACoarserMapAreWholeTexelsAroundThoseOfPixels) {
  const TracedArea whole{2, 4, 202, 164};
  const Vector2 light(101.5f, 80.25f);
  const std::vector<float> before = row_of({Rect2(130.3f, 70.6f, 20, 20)});
  const std::vector<float> after = row_of({Rect2(133.7f, 75.1f, 20, 20)});
  const auto pixels = shadow_changes(before, after, light, 1.65f, whole);
  const auto texels = shadow_changes(before, after, light, 1.65f, whole, 3, 2);
  ASSERT_TRUE(pixels && texels);
  ASSERT_FALSE(texels->empty());
  for (const TracedArea& a : *texels)
    for (int v : {a.x0 - whole.x0, a.y0 - whole.y0, a.x1 - whole.x0, a.y1 - whole.y0})
      EXPECT_EQ(v % 2, 0) << v;
  for (const TracedArea& p : *pixels) {
    const Rect2 read(float(p.x0 - 2), float(p.y0 - 2), float(p.x1 - p.x0 + 4),
                     float(p.y1 - p.y0 + 4));
    const Rect2 cut = read.intersection(Rect2(
        float(whole.x0), float(whole.y0), float(whole.x1 - whole.x0), float(whole.y1 - whole.y0)));
    EXPECT_TRUE(covers(*texels, cut)) << p.x0 << " " << p.y0 << " " << p.x1 << " " << p.y1;
  }
}

}  // namespace
}  // namespace engine
