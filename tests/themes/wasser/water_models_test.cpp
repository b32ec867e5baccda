// The water look's stage models: the four ripple events and the frame's shiver, the clear's
// ripples, pops and streams, the full-pool rule of the streams and pops, the ambient bubbles'
// targets and entry, and what switching away and back does.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <vector>

#include "themes/wasser/water_stage_model.hpp"

namespace themes::water {
namespace {

constexpr engine::Color kTint{0.2f, 0.8f, 1.0f, 1.0f};
constexpr engine::Color kAccent{0.0f, 0.9f, 1.0f, 1.0f};
const engine::Rect2 kArea{{-3, -3}, {670, 1236}};

// An ordinary frame of running play, from which tests change single fields. delta ages the
// effects, while clock only sets the phase of the frame's sway.
LayerFrame playing_frame(double delta = 1.0 / 60.0, double clock = 0.0) {
  LayerFrame f;
  f.active = true;
  f.area = kArea;
  f.moving = true;
  f.in_play = true;
  f.delta = delta;
  f.clock = clock;
  return f;
}

// The offset expected from the slow sway alone. Subtracting it from the model's offset leaves just
// the shiver that ripples add.
engine::Vector2 base_sway(double clock) {
  return {float(std::sin(clock * 0.7) * 0.25), float(std::cos(clock * 0.55) * 0.35)};
}

TEST(WaterRipples, AFifthRippleDropsTheOldestAndTheUploadAlwaysHoldsFour) {
  WaterRipples ripples;
  for (const RippleEvent& e : ripples.upload()) EXPECT_EQ(e, RippleEvent{}) << "four zeros";

  // The first ripple, at 0.1, has to go, so slot i holds 0.1 * (i + 2), still oldest first.
  for (int i = 0; i < 5; ++i) ripples.add({0.1f * float(i + 1), 0.5f}, 0.85f, 0.0);
  const auto upload = ripples.upload();
  ASSERT_EQ(ripples.events().size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(upload[std::size_t(i)].x, 0.1f * float(i + 2));

  WaterRipples one;
  one.add({0.3f, 0.4f}, 1.02f, 0.0);
  EXPECT_EQ(one.upload()[0], (RippleEvent{0.3f, 0.4f, 0.0f, 1.02f}));
  for (int i = 1; i < 4; ++i) EXPECT_EQ(one.upload()[std::size_t(i)], RippleEvent{});
}

TEST(WaterRipples, ADelayedRippleIsUploadedWithANegativeAgeAndMovesNothing) {
  WaterStageModel stage(7);
  stage.update_layers(playing_frame());
  // The delay is stored as an age of -0.3. The next frame of 0.1 s brings it to -0.2, which is
  // still waiting.
  stage.ripples().add({0.5f, 0.5f}, 1.65f, 0.3);
  const engine::Vector2 offset = stage.update_layers(playing_frame(0.1, 1.0));
  EXPECT_LT(stage.ripples().upload()[0].age, 0.0f);
  EXPECT_NEAR(offset.x, base_sway(1.0).x, 1e-6);
  EXPECT_NEAR(offset.y, base_sway(1.0).y, 1e-6);
  // Once started it shivers the frame.
  for (int i = 0; i < 3; ++i) stage.update_layers(playing_frame(0.1, 1.0));
  // Three frames took the age from -0.2 to 0.1, and this one makes it 0.12. The clock stays at 1.0
  // throughout, so the sway is the same as before and any difference comes from the ripple.
  const engine::Vector2 shaken = stage.update_layers(playing_frame(0.02, 1.0));
  EXPECT_GT((shaken - base_sway(1.0)).length(), 0.01f);
}

TEST(WaterRipples, ARippleAgesOnlyWhileTheGameMovesAndLeavesAfter24Seconds) {
  WaterStageModel stage(7);
  stage.update_layers(playing_frame());
  stage.ripples().add({0.5f, 0.5f}, 0.85f, 0.0);
  LayerFrame paused = playing_frame(0.1);
  paused.moving = false;
  // 40 frames of 0.1 s would be 4 s, well past a ripple's life, if a pause let it age. The offset
  // is zero as well, so a paused frame does not even sway.
  for (int i = 0; i < 40; ++i) {
    EXPECT_EQ(stage.update_layers(paused), (engine::Vector2{0, 0}));
  }
  ASSERT_EQ(stage.ripples().events().size(), 1u) << "a paused ripple stays, frozen";
  EXPECT_FLOAT_EQ(stage.ripples().events()[0].age, 0.0f);
  // A long frame ages it by 0.1 s at most: 24 frames reach 2.4 s, the 25th passes it.
  for (int i = 0; i < 24; ++i) stage.update_layers(playing_frame(0.5));
  EXPECT_EQ(stage.ripples().events().size(), 1u);
  stage.update_layers(playing_frame(0.5));
  EXPECT_TRUE(stage.ripples().events().empty());
}

TEST(WaterRipples, PlacementStrengthsFollowTheLines) {
  // A placement without lines has its own value. From one line on, the strength is 0.90 + 0.12 per
  // line, so two lines give 1.14, and it stops growing at five lines with 1.5.
  const std::array<float, 7> expected{0.85f, 1.02f, 1.14f, 1.26f, 1.38f, 1.5f, 1.5f};
  for (int lines = 0; lines < 7; ++lines) {
    EXPECT_NEAR(placement_ripple_strength(lines), expected[std::size_t(lines)], 1e-6) << lines;
  }
  Burst rings;
  for (const float s : {0.85f, 1.65f, 3.4f}) rings.wave({0, 0}, kAccent, s);
  // The ring's radius is 150 + 66 times the strength: 0.85 gives 150 + 56.1 = 206.1.
  EXPECT_NEAR(rings.particles()[0].r, 206.1f, 1e-3);
  EXPECT_NEAR(rings.particles()[1].r, 258.9f, 1e-3);
  EXPECT_NEAR(rings.particles()[2].r, 374.4f, 1e-3);
}

struct ClearOutcome {
  int pops = 0;
  int droplets = 0;
  int rings = 0;
  int stream_bubbles = 0;
  std::vector<RippleEvent> ripples;
};

// Runs one clear on a fresh model with a fixed seed and tallies what it created. No step follows
// the clear, so nothing has expired before the count.
ClearOutcome clear_cells(int count, bool reduced) {
  WaterStageModel stage(11);
  LayerFrame frame = playing_frame();
  frame.reduced_motion = reduced;
  stage.update_layers(frame);
  std::vector<int> indices(static_cast<std::size_t>(count));
  // Filling through reverse iterators makes the list run from count - 1 down to 0, so a model that
  // sorted the cells or assumed board order would start its ripples at the wrong end.
  std::iota(indices.rbegin(), indices.rend(), 0);  // the list's order, not the board's
  // In order: the cells, their middles on the 74 unit grid, their colours, their delays and the
  // mapping to board shares. The delay grows with the cell's index, or is zero under reduced
  // motion.
  ClearCells cells{indices,
                   [](int i) { return engine::Vector2{float(i % 8) * 74 + 36, float(i / 8) * 74 + 36}; },
                   [](int) { return kTint; },
                   [reduced](int i) { return reduced ? 0.0 : 0.004 * i; },
                   [](engine::Vector2 p) { return std::optional(p / 590.0f); }};
  stage.line_clear(cells, kAccent, reduced);
  ClearOutcome out;
  for (const BurstRecord& r : stage.burst().particles()) {
    if (r.kind == KIND_POP) ++out.pops;
    if (r.kind == KIND_DROPLET) ++out.droplets;
    if (r.kind == KIND_RING) ++out.rings;
  }
  out.stream_bubbles = int(stage.jets().records().size());
  out.ripples = stage.ripples().events();
  return out;
}

TEST(WaterLineClear, DenseClearsFrom25CellsThrowFewerDropletsAndStreamBubbles) {
  struct Case {
    int cells;
    int droplets_per_pop;
    int bubbles_per_cell;
  };
  // 24 and 25 sit on either side of the switch. Droplets drop from 24 * 5 = 120 to 25 * 3 = 75 and
  // stream bubbles from 72 to 50.
  for (const Case c : {Case{8, 5, 3}, Case{24, 5, 3}, Case{25, 3, 2}, Case{64, 3, 2}}) {
    const ClearOutcome out = clear_cells(c.cells, false);
    EXPECT_EQ(out.pops, c.cells) << c.cells;
    EXPECT_EQ(out.droplets, c.cells * c.droplets_per_pop) << c.cells;
    // The streams have a fixed pool, so a large clear can ask for more bubbles than it may hold.
    // The two rings do not depend on the number of cells.
    EXPECT_EQ(out.stream_bubbles, std::min(Jets::LIMIT, c.cells * c.bubbles_per_cell)) << c.cells;
    EXPECT_EQ(out.rings, 2) << c.cells;
  }
}

TEST(WaterLineClear, TheTwoRipplesStartAtTheFirstAndLastCellOfTheList) {
  const ClearOutcome out = clear_cells(8, false);  // indices 7, 6, ..., 0
  ASSERT_EQ(out.ripples.size(), 2u);
  EXPECT_FLOAT_EQ(out.ripples[0].x, (7 * 74 + 36) / 590.0f);
  // A negative age is the time still to wait, so the second ripple starts 0.1 s after the first.
  EXPECT_FLOAT_EQ(out.ripples[0].age, -0.045f);
  EXPECT_FLOAT_EQ(out.ripples[0].strength, 0.90f);
  EXPECT_FLOAT_EQ(out.ripples[1].x, 36 / 590.0f);
  EXPECT_FLOAT_EQ(out.ripples[1].age, -0.145f);
  EXPECT_FLOAT_EQ(out.ripples[1].strength, 1.05f);

  // Under reduced motion: short pops alone, no ripples, rings, droplets or streams.
  const ClearOutcome still = clear_cells(8, true);
  EXPECT_EQ(still.pops, 8);
  // Counts cannot be negative, so a sum of zero means that each of them is zero.
  EXPECT_EQ(still.droplets + still.rings + still.stream_bubbles, 0);
  EXPECT_TRUE(still.ripples.empty());
}

TEST(WaterPools, AFullPoolMovesItsLastRecordIntoSlotZeroAndAppendsTheNewOne) {
  Burst burst;
  for (int i = 0; i < Burst::LIMIT; ++i) burst.wave({float(i), 0}, kTint, 1.0f);
  ASSERT_EQ(int(burst.particles().size()), Burst::LIMIT);
  // Slot 0 is overwritten by the last record, which avoids shifting the whole pool. A pool of
  // three holding 0, 1, 2 that receives 9 becomes 2, 1, 9. Its order is therefore no longer the
  // order of age.
  burst.wave({1000, 0}, kTint, 1.0f);
  ASSERT_EQ(int(burst.particles().size()), Burst::LIMIT);
  EXPECT_EQ(burst.particles().front().p.x, float(Burst::LIMIT - 1));
  EXPECT_EQ(burst.particles()[1].p.x, 1.0f);
  EXPECT_EQ(burst.particles().back().p.x, 1000.0f);

  Jets jets(3);
  jets.configure(true, true);
  // One bubble per call, 100 units apart. The bubbles scatter a little around their origin, and
  // the tolerance of 6 is small enough to tell which call each came from.
  for (int i = 0; i < Jets::LIMIT; ++i) jets.stream({float(i) * 100, 0}, kTint, 1);
  ASSERT_EQ(int(jets.records().size()), Jets::LIMIT);
  jets.stream({-5000, 0}, kTint, 1);
  ASSERT_EQ(int(jets.records().size()), Jets::LIMIT);
  EXPECT_NEAR(jets.records().front().p.x, float(Jets::LIMIT - 1) * 100, 6.0f);
  EXPECT_NEAR(jets.records()[1].p.x, 100.0f, 6.0f);
  EXPECT_NEAR(jets.records().back().p.x, -5000.0f, 6.0f);
}

TEST(WaterPools, RecordsWaitOutTheirDelayThenFlyAndFade) {
  Burst burst;
  // One pop and five droplets, which share the delay of 0.1 s.
  burst.pop({0, 0}, kTint, 0.1, false);
  ASSERT_EQ(burst.particles().size(), 6u);
  EXPECT_LT(Burst::instance(burst.particles()[0]).custom[0], 0.0f) << "negative while waiting";
  for (int i = 0; i < 5; ++i) burst.step(0.05);  // 0.25 s: the pop has ended at 0.1 + 0.25
  EXPECT_EQ(burst.particles().size(), 6u);
  // The pop lives 0.25 s after its delay, so it ends at 0.35 s, which these two steps reach.
  for (int i = 0; i < 2; ++i) burst.step(0.05);
  EXPECT_EQ(burst.particles().size(), 5u) << "the pop goes, its droplets fly on";
  const BurstRecord& droplet = burst.particles()[0];
  const PoolInstance drawn = Burst::instance(droplet);
  // Out along its velocity and slowing: never farther than v / 4.5.
  EXPECT_LT(drawn.position.distance_to(droplet.p), droplet.v.length() / 4.5f);
  // The quad is turned along the droplet's flight.
  EXPECT_NEAR(drawn.rotation, droplet.v.angle(), 1e-5);

  Jets jets(5);
  jets.configure(true, true);
  jets.stream({0, 0}, kTint, 5, 0.2);
  for (const JetBubble& b : jets.records()) {
    // The delay is a minimum: a bubble may wait longer than 0.2 s, but none may start sooner.
    EXPECT_LE(b.t, -0.2);
    EXPECT_EQ(Jets::instance(b).color.a, 0.0f) << "invisible before it leaves";
  }
  // Turning the second flag off clears the running streams and also makes later stream calls add
  // nothing.
  jets.configure(true, false);
  EXPECT_TRUE(jets.records().empty()) << "still streams are dropped";
  jets.stream({0, 0}, kTint, 5);
  EXPECT_TRUE(jets.records().empty());
}

TEST(WaterPools, ARingsPiecesGoRoundItsBandAndGrowWithItsFront) {
  Burst burst;
  burst.wave({10, 20}, kTint, 1.0f);
  const BurstRecord start = burst.particles()[0];
  // The wave's alpha a share `r` of the radius from the middle, as the burst shader has it.
  const auto alpha = [](float f, float r) {
    // The front starts at 0.12 of the radius and slows as it nears 0.98: halfway through the life
    // it is already at 0.12 + 0.86 * 0.75 = 0.765. The band around it widens from 0.018 to 0.048.
    const float front = 0.12f + 0.86f * (1.0f - (1.0f - f) * (1.0f - f));
    const float e = (r - front) / (0.018f + 0.03f * f);
    return std::exp(-e * e) * (1.0f - f) * 0.55f;
  };
  // Half a step of an 8-bit channel: anything fainter rounds to nothing, so it need not be drawn.
  constexpr float kHalfLevel = 0.5f / 255.0f;
  // Half the angle one piece covers. A piece's inner side is straight, so its ends lie farther
  // from the middle than its centre does. The pieces store the inner radius times this angle's
  // cosine, which puts those ends on the circle and leaves no gaps at the seams; dividing by the
  // cosine gives the true radius back.
  const float half_turn = FULL_TURN / float(2 * Burst::RING_PIECES);
  float last_reach = 0.0f;
  for (double progress : {0.0, 0.1, 0.35, 0.6, 0.95}) {
    BurstRecord ring = start;
    ring.t = progress * ring.life;
    std::vector<PoolInstance> pieces;
    Burst::append_instances(ring, pieces);
    ASSERT_EQ(int(pieces.size()), Burst::RING_PIECES);
    const float f = float(progress);
    const float inner = pieces[0].custom[2] / std::cos(half_turn), outer = pieces[0].custom[3];
    // Out to where the wave fades below half a level of alpha either side of its front, and
    // hardly farther; never past the radius.
    EXPECT_LE(outer, 1.0f);
    // At 1 the band is cut off by the ring's radius, so the wave may still be visible there and
    // the fading test would not apply.
    if (outer < 1.0f) {
      EXPECT_LE(alpha(f, outer), kHalfLevel * 1.001f) << progress;
      // A little closer to the front the wave must be visible again; otherwise the pieces would
      // cover pixels that show nothing.
      EXPECT_GT(alpha(f, outer - 0.005f), kHalfLevel) << progress;
    }
    // An inner radius of 0 means that the band reaches the middle and has no inner edge to check.
    if (inner > 0.0f) {
      EXPECT_LE(alpha(f, inner), kHalfLevel * 1.001f) << progress;
      EXPECT_GT(alpha(f, inner + 0.005f), kHalfLevel) << progress;
    }
    float area = 0.0f;
    for (int k = 0; k < Burst::RING_PIECES; ++k) {
      const PoolInstance& piece = pieces[std::size_t(k)];
      const float turn = FULL_TURN * float(k) / float(Burst::RING_PIECES);
      EXPECT_NEAR(piece.rotation, turn, 1e-5) << progress;
      // Along its middle from inside the band's inner edge to the outer one.
      const float middle = piece.position.distance_to(ring.p) / ring.r;
      EXPECT_EQ(piece.custom[2], pieces[0].custom[2]);
      EXPECT_EQ(piece.custom[3], outer);
      EXPECT_NEAR(middle, 0.5f * (piece.custom[2] + piece.custom[3]), 1e-4) << progress;
      EXPECT_NEAR(piece.scale.x, ring.r * 0.5f * (piece.custom[3] - piece.custom[2]), 1e-3);
      // The scale holds half sizes, so a piece covers 2x times 2y.
      area += 4.0f * piece.scale.x * piece.scale.y;
    }
    // Once the ring has opened, far less than the square round the band's outer edge.
    if (progress >= 0.1) {
      EXPECT_LT(area, 0.65f * 4.0f * outer * outer * ring.r * ring.r) << progress;
    }
    EXPECT_GT(outer, last_reach) << progress;
    last_reach = outer;
  }
  // A ring whose whole wave is fainter than half a level draws nothing.
  BurstRecord faded = start;
  faded.t = 0.998 * faded.life;
  // Measured right at the front, where the wave is strongest. Even there about 0.002 * 0.55 =
  // 0.0011 is left, below the half level of 0.00196.
  EXPECT_LT(alpha(0.998f, 0.12f + 0.86f * (1.0f - 0.002f * 0.002f)), kHalfLevel);
  std::vector<PoolInstance> none;
  Burst::append_instances(faded, none);
  EXPECT_TRUE(none.empty());
  // Pops and droplets stay one quad each.
  burst.pop({0, 0}, kTint, 0.0, false);
  std::vector<PoolInstance> quads;
  for (const BurstRecord& r : burst.particles()) {
    // The wave from the start is still in this pool, so rings have to be skipped to count only the
    // pop and its five droplets.
    if (r.kind != KIND_RING) Burst::append_instances(r, quads);
  }
  EXPECT_EQ(quads.size(), 6u);
}

TEST(WaterBubbles, TargetsFollowTheCombo) {
  const std::array<std::pair<int, int>, 11> rows{{{0, 9},
                                                   {1, 10},
                                                   {2, 12},
                                                   {4, 15},
                                                   {8, 21},
                                                   {12, 26},
                                                   {20, 34},
                                                   {30, 41},
                                                   {50, 49},
                                                   {78, 53},
                                                   {102, 54}}};
  for (const auto& [combo, target] : rows) EXPECT_EQ(Bubbles::target_for_level(combo), target) << combo;
  // The target levels off at 54 for very long combos, and a negative combo counts as 0.
  EXPECT_EQ(Bubbles::target_for_level(400), 54);
  EXPECT_EQ(Bubbles::target_for_level(-3), 9);
}

TEST(WaterBubbles, AFallingComboShortensTheLivesAboveTheNewTarget) {
  Bubbles bubbles(9);
  bubbles.configure(true, kArea, true, 50, 0.0f);
  // Bubbles arrive gradually, so the loop steps until 40 exist, well above the later target of 21.
  // The bound ends it if they never come.
  for (int i = 0; i < 4000 && int(bubbles.records().size()) < 40; ++i) bubbles.step(0.1);
  ASSERT_GE(bubbles.records().size(), 20u);
  bubbles.configure(true, kArea, true, 8, 0.0f);  // the target falls to 21
  const auto& records = bubbles.records();
  for (std::size_t i = 0; i < records.size(); ++i) {
    const double left = records[i].life - records[i].age;
    // Surplus bubbles are not removed at once. Those from index 21 on only have their remaining
    // life cut to 2.9 s at most, so they leave within that time.
    if (i >= 21) {
      EXPECT_LE(left, 2.9 + 1e-9) << i;
    }
  }
}

TEST(WaterStage, SwitchingAwayEmptiesEverythingAndSwitchingBackSpawnsNineBubbles) {
  WaterStageModel stage(13);
  // The first active frame enters the look and places the nine bubbles of combo 0 at once, instead
  // of letting them trickle in.
  stage.update_layers(playing_frame());
  EXPECT_TRUE(stage.bubbles_entered());
  ASSERT_EQ(stage.bubbles().records().size(), 9u);
  for (const Bubble& b : stage.bubbles().records()) {
    EXPECT_GE(b.p.y, 35.0f);
    EXPECT_LE(b.p.y, kArea.size.y - 35.0f);
    // They start part of the way into their life, not as newborn bubbles.
    EXPECT_EQ(b.age, 0.8);
  }
  stage.placement({300, 300}, {0.5f, 0.4f}, kTint, kAccent, 0, false);
  stage.board_clear({300, 300}, {0.5f, 0.4f}, kAccent);
  // These checks matter for the ones after the switch: an empty pool proves nothing unless it held
  // something before.
  EXPECT_FALSE(stage.ripples().events().empty());
  EXPECT_FALSE(stage.jets().records().empty());
  EXPECT_FALSE(stage.burst().particles().empty());

  LayerFrame away = playing_frame();
  away.active = false;
  EXPECT_EQ(stage.update_layers(away), (engine::Vector2{0, 0}));
  EXPECT_TRUE(stage.ripples().events().empty());
  EXPECT_TRUE(stage.jets().records().empty());
  EXPECT_TRUE(stage.burst().particles().empty());
  EXPECT_TRUE(stage.bubbles().records().empty());
  EXPECT_FALSE(stage.frame_shown());
  // Leaving also restarts the fish's wait, so time already spent waiting does not carry over to
  // the next visit.
  EXPECT_EQ(stage.fish().wait_seconds(), Fish::FIRST_WAIT);

  stage.update_layers(playing_frame());
  EXPECT_TRUE(stage.bubbles_entered());
  EXPECT_EQ(stage.bubbles().records().size(), 9u);
}

TEST(WaterStage, ARoundStartDropsRipplesStreamsAndPopsButNotTheBubbles) {
  WaterStageModel stage(17);
  stage.update_layers(playing_frame());
  stage.placement({300, 300}, {0.5f, 0.4f}, kTint, kAccent, 2, false);
  // Lighter than switching away: the effects of the last round go, but the ambient bubbles carry
  // on.
  stage.reset();
  EXPECT_TRUE(stage.ripples().events().empty());
  EXPECT_TRUE(stage.jets().records().empty());
  EXPECT_TRUE(stage.burst().particles().empty());
  EXPECT_EQ(stage.bubbles().records().size(), 9u);
}

TEST(WaterFish, TheFirstSchoolComesAfterFourSecondsAndCrossesTheView) {
  Fish fish(21);
  // 39 steps make 3.9 s, just short of the first wait; the next step completes the four seconds.
  for (int i = 0; i < 39; ++i) fish.advance(true, 0.1, kArea);
  EXPECT_EQ(fish.count(), 0);
  fish.advance(true, 0.1, kArea);
  ASSERT_GE(fish.count(), 1);
  const std::vector<FishPose> start = fish.poses();
  // The school starts 48 units outside the side it swims away from: at -51 when heading right, at
  // 715 when heading left.
  const float edge = fish.direction() > 0 ? kArea.position.x - 48 : kArea.position.x + kArea.size.x + 48;
  EXPECT_NEAR(start[0].position.x, edge, 1e-3);
  // 12 s, longer than the slowest crossing.
  for (int i = 0; i < 120; ++i) fish.advance(true, 0.1, kArea);
  EXPECT_EQ(fish.count(), 0) << "gone after at most 11 s";
  EXPECT_GE(fish.wait_seconds(), 18.0 - 0.1);
}

}  // namespace
}  // namespace themes::water
