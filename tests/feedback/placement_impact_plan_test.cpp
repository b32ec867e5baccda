// The placement impact's plan: who flashes, which looks skip it or its shock, the rings'
// pushes, energies and the looks' stretch of their timing, and a sample at rest.

#include "feedback/placement_impact_plan.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "themes/catalog/theme_catalog.hpp"

namespace feedback {
namespace {

// The sign is tested before the cast because -1 turned into std::size_t would index far outside
// BOARD_LOOKS. Other ids serve both as theme id and as index.
themes::BoardLook look_of(int id) {
  return id < 0 ? themes::DEFAULT_BOARD_LOOK
                : themes::ThemeCatalog::resolve(id, themes::BOARD_LOOKS[std::size_t(id)]);
}

// The input keeps a pointer to the look, not a copy, so the caller's look must outlive the
// planning call. That is why the tests hold it in a local instead of passing look_of(...)
// directly.
ImpactInput drop(int look_id, const themes::BoardLook& look, bool shock, int lines) {
  ImpactInput in;
  // Cells are numbered row by row, eight to a row: 27 is row 3, column 3, and 28 is its right
  // neighbour.
  in.placed = {27, 28};
  in.after = board::BoardMask{1} << 27;  // 28 went with its cleared line
  in.look_id = look_id;
  in.look = &look;
  in.play_shock = shock;
  in.lines = lines;
  in.combo = 1;
  return in;
}

TEST(PlacementImpactPlan, OnlyPlacedCellsStillOnTheBoardFlashAndSomeLooksSkipTheShock) {
  struct Case {
    int look;
    bool any;
    bool shock;
  };
  // The shock is asked for in every case, so an empty shock list comes from the look. The default
  // look, 15 and 9 give no plan at all, 11 and 14 only the flash, and 1 both.
  for (const Case& c : {Case{-1, false, false}, Case{15, false, false}, Case{9, false, false},
                        Case{11, true, false}, Case{14, true, false}, Case{1, true, true}}) {
    SCOPED_TRACE(c.look);
    const themes::BoardLook look = look_of(c.look);
    const auto plan = placement_impact_plan(drop(c.look, look, true, 2));
    ASSERT_EQ(plan.has_value(), c.any);
    // A look without a plan has nothing more to check, and reading the empty optional would be
    // undefined.
    if (!plan) continue;
    EXPECT_EQ(plan->flash_cells, std::vector<int>{27});
    EXPECT_EQ(plan->shocks.empty(), !c.shock);
  }
  // Without a line there is only the flash: 1 at once, gone after 0.03025 + 0.13325 s.
  const themes::BoardLook neon = look_of(1);
  const auto flash = placement_impact_plan(drop(1, neon, false, 0));
  ASSERT_TRUE(flash && flash->shocks.empty());
  // The samples sit on either side of the two phases: 0.03 s is just inside the hold of 0.03025 s,
  // 0.1 s lies in the fade, and 0.1636 s is just past the end at 0.03025 + 0.13325 = 0.1635 s.
  EXPECT_FLOAT_EQ(sample_impact(*flash, 0.0)[27].impact, 1.0f);
  EXPECT_FLOAT_EQ(sample_impact(*flash, 0.03)[27].impact, 1.0f);
  EXPECT_GT(sample_impact(*flash, 0.1)[27].impact, 0.0f);
  EXPECT_FLOAT_EQ(sample_impact(*flash, 0.1636)[27].impact, 0.0f);
  EXPECT_NEAR(flash->end_time(), 0.1635, 1e-9);
}

TEST(PlacementImpactPlan, RingsPushLessAndLaterWithTheirEnergyScaledByTheClear) {
  EXPECT_FLOAT_EQ(shock_ring(0).push, 1.0f);
  EXPECT_FLOAT_EQ(shock_ring(6).push, 0.6f);
  EXPECT_DOUBLE_EQ(shock_ring(6).delay, 0.19);
  // From ring 2 on the energy drops by 0.075 a ring until it meets a floor: ring 6 has 0.625, and
  // ring 7 has 0.58 where another full step would give 0.55.
  const std::vector<float> energies{1.0f, 1.0f, 0.925f, 0.85f, 0.775f, 0.70f, 0.625f, 0.58f};
  for (int ring = 0; ring < 8; ++ring) EXPECT_FLOAT_EQ(shock_ring_energy(ring), energies[ring]);
  const themes::BoardLook neon = look_of(1);
  ImpactInput one = drop(1, neon, true, 1);
  ImpactInput three = drop(1, neon, true, 3);
  const auto weak = placement_impact_plan(one);
  const auto strong = placement_impact_plan(three);
  ASSERT_TRUE(weak && strong);
  EXPECT_EQ(strong->shocks.size(), 64u);
  // A single line reaches no further than ring 2 and keeps 40 % of the ring's energy, so a ring 2
  // track carries 0.925 * 0.40 = 0.37. Three lines give 64 tracks, as many as the board has cells.
  for (const ShockTrack& track : weak->shocks) {
    EXPECT_LE(track.ring, 2);
    EXPECT_FLOAT_EQ(track.energy, shock_ring_energy(track.ring) * 0.40f);
  }
  // The cleared cell 28 still pushes its neighbours away from it, right.
  const auto right = std::find_if(strong->shocks.begin(), strong->shocks.end(),
                                  [](const ShockTrack& t) { return t.cell == 29; });
  ASSERT_NE(right, strong->shocks.end());
  EXPECT_EQ(right->direction, Vector2(1, 0));
  EXPECT_FLOAT_EQ(right->push, 9.0f);
  // The two placed cells go apart from their shared centre.
  for (const ShockTrack& track : strong->shocks) {
    // The shared centre lies on the edge between columns 3 and 4, so 27 is pushed left and 28
    // right.
    if (track.cell == 27 || track.cell == 28) {
      EXPECT_EQ(track.direction, Vector2(track.cell == 27 ? -1.0f : 1.0f, 0)) << track.cell;
    }
  }
}

TEST(PlacementImpactPlan, PorzellanShortensAndApricotLengthensEveryPhaseButNoDelay) {
  // The look's factor stretches the push and the return but not the delay, so the wave crosses the
  // board at the same pace on each look and only the movement of a cell gets shorter or longer.
  for (const auto& [look_id, factor] : {std::pair{0, 0.85}, std::pair{2, 1.18}}) {
    SCOPED_TRACE(look_id);
    const themes::BoardLook look = look_of(look_id);
    const auto plan = placement_impact_plan(drop(look_id, look, true, 3));
    ASSERT_TRUE(plan);
    for (const ShockTrack& track : plan->shocks) {
      const ShockRing ring = shock_ring(track.ring);
      EXPECT_DOUBLE_EQ(track.delay, ring.delay);
      EXPECT_NEAR(track.push_time, SHOCK_PUSH_DURATION * ring.duration_factor * factor, 1e-12);
      EXPECT_NEAR(track.return_time, SHOCK_RETURN_DURATION * ring.duration_factor * factor, 1e-12);
    }
  }
}

TEST(PlacementImpactPlan, ATrackPeaksAfterItsPushAndRestsAtItsEnd) {
  const themes::BoardLook neon = look_of(1);
  const auto plan = placement_impact_plan(drop(1, neon, true, 3));
  ASSERT_TRUE(plan);
  // A track from the outermost ring has a delay to wait out, so the sample at its onset checks
  // that the cell is still at rest then. The reference points into the plan, which must stay alive
  // while it is used.
  const ShockTrack& far = *std::max_element(
      plan->shocks.begin(), plan->shocks.end(),
      [](const ShockTrack& a, const ShockTrack& b) { return a.ring < b.ring; });
  const CellImpact before = sample_impact(*plan, far.delay)[std::size_t(far.cell)];
  const CellImpact peak = sample_impact(*plan, far.delay + far.push_time)[std::size_t(far.cell)];
  // The end is meant exactly: offset and shock must be back at zero there, or the cell would stay
  // shifted once sampling stops.
  const CellImpact after = sample_impact(*plan, far.end())[std::size_t(far.cell)];
  EXPECT_EQ(before.offset, Vector2());
  EXPECT_NEAR(peak.offset.length(), far.push, 1e-4);
  EXPECT_NEAR(peak.shock, far.energy, 1e-4);
  EXPECT_EQ(after.offset, Vector2());
  EXPECT_FLOAT_EQ(after.shock, 0.0f);
}

}  // namespace
}  // namespace feedback
