// The water clear: which pools the droplets leave and when, how long a droplet shows, the
// sheet and lettering at rest once the flow has ended, the sheet's width cap, and the box of
// the sheet its pools wet.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "feedback/line_clears/water/water_flow.hpp"

namespace line_clears::water {
namespace {

TEST(WaterFlow, AtTierOneAllFiveDropletsLeavePoolZeroOnTheRightOfItsRim) {
  const std::vector<Droplet> drops = prepare_droplets(1);
  ASSERT_EQ(drops.size(), 5u);
  for (const Droplet& d : drops) {
    EXPECT_EQ(d.patch, 0);
    EXPECT_GE(d.angle, -1.29f);
    EXPECT_LE(d.angle, 1.23f);
    // Right of the pool's centre, before and after its small rotation.
    const FlowState at = WaterFlow::sample(1, d.release);
    EXPECT_GT(d.origin.x, at[0][0]);
    EXPECT_GE(d.release, 0.20f);
    EXPECT_LE(d.release, 0.57f);
  }
  // Pools a tier does not use stay zero.
  const FlowState one = WaterFlow::sample(1, 0.5f);
  for (int p = 1; p < 3; ++p) {
    for (const float v : one[std::size_t(p)]) EXPECT_EQ(v, 0.0f);
  }
}

TEST(WaterFlow, TierEightUsesAllThreePoolsAndThirtyDroplets) {
  const std::vector<Droplet> drops = prepare_droplets(8);
  ASSERT_EQ(drops.size(), 30u);
  std::set<int> patches;
  for (const Droplet& d : drops) {
    patches.insert(d.patch);
    EXPECT_LE(d.drift.length(), 0.59f + 1e-5f);
  }
  EXPECT_EQ(patches, (std::set<int>{0, 1, 2}));
  EXPECT_FLOAT_EQ(drops.front().release, 0.50f);
  EXPECT_FLOAT_EQ(drops.back().release, 0.81f);
  EXPECT_TRUE(std::is_sorted(drops.begin(), drops.end(),
                             [](const Droplet& a, const Droplet& b) { return a.release < b.release; }));
  const std::array<int, 8> counts{5, 7, 10, 13, 17, 20, 25, 30};
  for (int tier = 1; tier <= 8; ++tier) {
    EXPECT_EQ(int(prepare_droplets(tier).size()), counts[std::size_t(tier - 1)]) << tier;
  }
}

TEST(WaterFlow, ADropletShowsBeforeItsReleaseRidingTheRimAndIsGoneAfter) {
  const Droplet d = prepare_droplets(3)[4];
  struct Case {
    float offset;  // phase units from the release
    bool visible;
  };
  for (const Case c : {Case{-0.14f, false}, Case{-0.10f, true}, Case{0.0f, true}, Case{0.2f, true},
                       Case{0.24f, false}, Case{0.5f, false}}) {
    const float phase = d.release + c.offset;
    const DropletSpot spot = droplet_at(d, WaterFlow::sample(3, phase), phase, 1.0f);
    EXPECT_EQ(spot.visible, c.visible) << c.offset;
  }
  // Before its release it sits on its pool's rim in the current state.
  const float before = d.release - 0.05f;
  const FlowState now = WaterFlow::sample(3, before);
  const DropletSpot riding = droplet_at(d, now, before, 1.0f);
  const Vector2 rim = WaterFlow::rim(now, d.patch, d.angle);
  EXPECT_FLOAT_EQ(riding.point.x, rim.x);
  EXPECT_FLOAT_EQ(riding.radius, d.size);
}

TEST(WaterFlow, AtPhaseOneTheSheetAndTheLetteringForceRest) {
  for (int tier = 1; tier <= 8; ++tier) {
    const double life = SHEET_TIME[std::size_t(tier - 1)];
    const double end = 3.5;
    const SheetPose done = sheet_pose(tier, 1.0 + life, life, end, 200.0f, 590.0f);
    EXPECT_FLOAT_EQ(done.flow_phase, 1.0f) << tier;
    EXPECT_FLOAT_EQ(done.strength, 0.0f) << tier;
    EXPECT_FLOAT_EQ(done.title_force, 0.0f) << tier;
    EXPECT_FLOAT_EQ(done.combo_force, 0.0f) << tier;
    // The state stands at its end position from then on.
    EXPECT_EQ(WaterFlow::sample(tier, 1.0f), WaterFlow::sample(tier, 1.7f)) << tier;
    const SheetPose mid = sheet_pose(tier, 1.0, life * 0.4, end, 200.0f, 590.0f);
    EXPECT_GT(mid.strength, 0.0f) << tier;
  }
}

TEST(WaterFlow, TheSheetIsNeverWiderThanItsShareOfTheBoard) {
  const float board = 590.0f;
  for (const float edge : {80.0f, 200.0f, 259.6f, 400.0f, 1200.0f}) {
    const SheetPose pose = sheet_pose(4, 0.5, 0.3, 3.0, edge, board);
    EXPECT_LE(pose.size.x, 2.29f * 0.44f * board + 1e-3f) << edge;
    EXPECT_FLOAT_EQ(pose.size.x, 2.29f * std::min(edge, 0.44f * board)) << edge;
  }
  EXPECT_FLOAT_EQ(sheet_pose(1, 0, 0, 3, 100, board).size.y, 155.0f);
  EXPECT_FLOAT_EQ(sheet_pose(8, 0, 0, 3, 100, board).size.y, 253.0f);
}

TEST(WaterFlow, TheWetBoxHoldsEveryPoolAndOnlyAsMuchOfTheSheet) {
  // Each tier through its flow: every point of every pool's ellipse (the shader's depth is
  // above zero only inside it) lies in the box, which stays on the sheet.
  for (int tier = 1; tier <= 8; ++tier) {
    for (const float phase : {0.0f, 0.2f, 0.5f, 0.8f, 1.0f}) {
      SCOPED_TRACE(std::to_string(tier) + " at " + std::to_string(phase));
      const FlowState state = WaterFlow::sample(tier, phase);
      const engine::Rect2 box = WaterFlow::wet_bounds(state);
      ASSERT_TRUE(box.has_area());
      EXPECT_GE(box.position.x, -1.0f);
      EXPECT_GE(box.position.y, -1.0f);
      EXPECT_LE(box.end().x, 1.0f + 1e-6f);
      EXPECT_LE(box.end().y, 1.0f + 1e-6f);
      for (std::size_t p = 0; p < 3; ++p) {
        const std::array<float, 4>& pool = state[p];
        if (!(pool[2] > 0.0f && pool[3] > 0.0f)) continue;
        const float c = std::cos(state[3][p]), s = std::sin(state[3][p]);
        for (int k = 0; k < 64; ++k) {
          const float a = 6.2831853f * float(k) / 64.0f;
          // The rim of e = 1 in the shader's terms: d = (w cos a, h sin a) turned back.
          const float u = pool[2] * std::cos(a), v = pool[3] * std::sin(a);
          const engine::Vector2 q{pool[0] + c * u - s * v, pool[1] + s * u + c * v};
          if (std::fabs(q.x) > 1.0f || std::fabs(q.y) > 1.0f) continue;  // off the sheet
          EXPECT_TRUE(box.grow(1e-4f).has_point(q)) << q.x << ", " << q.y;
        }
      }
    }
  }
  // Tier 1's one spreading pool leaves much of the sheet dry at first; no pool, no box.
  const engine::Rect2 early = WaterFlow::wet_bounds(WaterFlow::sample(1, 0.0f));
  EXPECT_LT(early.size.x * early.size.y, 0.5f * 4.0f);
  EXPECT_FALSE(WaterFlow::wet_bounds(FlowState{}).has_area());
}

}  // namespace
}  // namespace line_clears::water
