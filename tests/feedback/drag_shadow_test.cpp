/*
 * Checks the drag shadow in its two forms: the box shadow that DragShadowModel builds cell by
 * cell, and the soft shadow that a clay look casts in its place. The model tests call set_shape
 * and read back the key, boxes, styles or clay cast; the others call the soft shadow's distance,
 * shade and cover functions directly. The expected sizes rest on cells 72 units wide at a pitch of
 * 74, so neighbours stand 2 units apart.
 */
#include "feedback/drag_shadow_model.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "themes/catalog/theme_catalog.hpp"

namespace {

using engine::Rect2;
using feedback::DragShadowModel;
using feedback::SoftShadowParams;
using feedback::Vector2;

// Cells are (x, y) with y pointing down: (0, 0), then (0, 1) below it, then (1, 1) to the right of
// that.
const board::Shape L_SHAPE{{0, 0}, {0, 1}, {1, 1}};

// set_shape reports whether it rebuilt, and the counter confirms it: the first shape, the changed
// flag and the changed receiver make three, while the repeated call adds none.
TEST(DragShadow, SameInputsDoNothingTheSecondTime) {
  DragShadowModel shadow;
  EXPECT_EQ(shadow.geometry_key(), -1);
  EXPECT_TRUE(shadow.set_shape(L_SHAPE));
  const auto key = shadow.geometry_key();
  EXPECT_FALSE(shadow.set_shape(L_SHAPE));
  EXPECT_EQ(shadow.rebuild_count(), 1);
  EXPECT_TRUE(shadow.set_shape(L_SHAPE, true));
  EXPECT_NE(shadow.geometry_key(), key);
  EXPECT_TRUE(shadow.set_shape(L_SHAPE, true, false, false, feedback::TOYBOX_SHADOW_RECEIVER));
  EXPECT_EQ(shadow.rebuild_count(), 3);
}

TEST(DragShadow, BoxesBridgeTheGapsAndRoundOnlyOuterCorners) {
  DragShadowModel shadow;
  shadow.set_shape(L_SHAPE);
  // The first box is 74 high to reach the cell below it and the second 74 wide to reach the cell
  // on its right; the last has nothing further on to reach and stays 72 by 72.
  const std::array<Rect2, 3> boxes{Rect2(0, 0, 72, 74), Rect2(0, 74, 74, 72),
                                   Rect2(74, 74, 72, 72)};
  ASSERT_EQ(shadow.boxes().size(), 3u);
  for (std::size_t i = 0; i < boxes.size(); ++i) EXPECT_EQ(shadow.boxes()[i], boxes[i]) << i;
  using Corners = std::array<float, 4>;  // top-left, top-right, bottom-right, bottom-left
  EXPECT_EQ(shadow.styles()[0].corners, (Corners{5, 5, 0, 0}));
  // The middle cell has neighbours above and to the right, so its bottom-left corner alone is free
  // and takes the radius of 5.
  EXPECT_EQ(shadow.styles()[1].corners, (Corners{0, 0, 0, 5}));
  EXPECT_EQ(shadow.styles()[2].corners, (Corners{0, 5, 5, 0}));
  EXPECT_FLOAT_EQ(shadow.styles()[0].fill.a, 0.18f);

  shadow.set_shape(L_SHAPE, true);
  EXPECT_EQ(shadow.styles()[1].corners, (Corners{16, 16, 16, 16}));
  // The soft edge takes fewer chords than the five the engine gives a 12.5-unit shadow core.
  EXPECT_GE(shadow.styles()[1].shadow_chords, 2);
  EXPECT_LT(shadow.styles()[1].shadow_chords, 5);
  shadow.set_shape(L_SHAPE, false, true);
  EXPECT_EQ(shadow.styles()[1].corners, (Corners{7, 7, 7, 7}));
}

TEST(DragShadow, ClayLooksCastTheSoftShadow) {
  DragShadowModel shadow;
  board::Shape big;
  for (int y = 0; y < 3; ++y) {
    // Row order decides which nine of these twelve cells count: two full rows and (0, 2). Their
    // bounds are 4 x 74 - 2 = 294 wide and 3 x 74 - 2 = 220 high.
    for (int x = 0; x < 4; ++x) big.push_back({x, y});
  }
  const auto receiver = feedback::drag_shadow_receiver(themes::DEFAULT_BOARD_LOOK);
  EXPECT_EQ(receiver, feedback::TOYBOX_SHADOW_RECEIVER);
  shadow.set_shape(big, false, false, true, receiver);
  EXPECT_TRUE(shadow.boxes().empty());
  ASSERT_TRUE(shadow.clay_cast().has_value());
  EXPECT_TRUE(shadow.clay_cast_visible());
  const auto& cast = *shadow.clay_cast();
  EXPECT_EQ(cast.count, 9);  // cells beyond the ninth cast no shadow
  // The first nine cells reach (3, 1) and (0, 2): bounds 294 by 220.
  EXPECT_EQ(cast.rect, Rect2(-60, -60, 294 + 120, 220 + 120));
  // Leaving a clay look hides the soft shadow again.
  shadow.set_shape(L_SHAPE);
  EXPECT_FALSE(shadow.clay_cast_visible());
  EXPECT_EQ(shadow.boxes().size(), 3u);
}

TEST(DragShadow, SoftShadowIsCrispAtRestAndSoftWhenLifted) {
  const std::array<feedback::Vector2, 1> centres{feedback::Vector2(36, 36)};
  const float inside = feedback::soft_shadow_distance({36, 36}, centres);
  // The distance is negative inside the shape and reaches zero 35 units from the centre along an
  // axis.
  EXPECT_FLOAT_EQ(inside, -35.0f);
  EXPECT_FLOAT_EQ(feedback::soft_shadow_distance({36 + 35, 36}, centres), 0.0f);
  EXPECT_FLOAT_EQ(feedback::soft_shadow_shade(inside, 0.0f), 0.30f);
  EXPECT_FLOAT_EQ(feedback::soft_shadow_shade(inside, 1.0f), 0.22f);
  EXPECT_FLOAT_EQ(feedback::soft_shadow_shade(10.0f, 0.0f), 0.0f);  // crisp edge at rest
  EXPECT_GT(feedback::soft_shadow_shade(10.0f, 1.0f), 0.05f);       // 18 units soft when lifted
  EXPECT_FLOAT_EQ(feedback::soft_shadow_height(3.0f), 1.0f);
  EXPECT_FLOAT_EQ(feedback::soft_shadow_height(-1.0f), 0.0f);
}

TEST(DragShadow, SoftShadowCoverHoldsEveryShadedPointOnce) {
  struct Case {
    const char* name;
    board::Shape shape;
    float height;
  };
  const Case cases[] = {{"single at rest", {{0, 0}}, 0.0f},
                        {"L half lifted", {{0, 0}, {1, 0}, {1, 1}}, 0.5f},
                        {"T lifted", {{0, 0}, {1, 0}, {2, 0}, {1, 1}}, 1.0f},
                        {"diagonal lifted", {{0, 0}, {1, 1}, {2, 2}}, 1.0f}};
  for (const Case& c : cases) {
    const SoftShadowParams params = feedback::soft_shadow_params(c.shape, feedback::TOYBOX_SHADOW_RECEIVER);
    const std::vector<Rect2> cover = feedback::soft_shadow_cover(params.centers, c.height);
    float area = 0.0f;
    for (const Rect2& r : cover) area += r.get_area();
    int missed = 0, twice = 0;
    for (float y = params.rect.position.y; y < params.rect.end().y; y += 1.0f) {
      for (float x = params.rect.position.x; x < params.rect.end().x; x += 1.0f) {
        const Vector2 p(x + 0.5f, y + 0.5f);
        const int in = int(std::count_if(cover.begin(), cover.end(),
                                         [&](const Rect2& r) { return r.has_point(p); }));
        if (in > 1) ++twice;
        const float shade =
            feedback::soft_shadow_shade(feedback::soft_shadow_distance(p, params.centers), c.height);
        // A covered point without shade is no failure, since it costs drawing but not correctness;
        // the area limit below bounds that excess.
        if (shade > 0.0f && in == 0) ++missed;
      }
    }
    EXPECT_EQ(missed, 0) << c.name;
    EXPECT_EQ(twice, 0) << c.name;  // overlapping rects would shade a pixel twice
    // A cover made of the whole bounding rect would pass both checks above but fail this one, at
    // 1.0 of the area.
    EXPECT_LT(area, 0.7f * params.rect.get_area()) << c.name;
  }
}

}  // namespace
