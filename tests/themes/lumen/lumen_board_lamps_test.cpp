// The Lumen board's lamp numbers on scripted cell sets: clusters and their ranking, the lights
// they get, the held lamp's light and contact shadows, edge fills, the clear sweep's weights and
// the raised shadows' projection.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

#include "themes/lumen/board_lamps.hpp"
#include "themes/lumen/light_rules.hpp"

namespace {

namespace lumen = themes::lumen;
using engine::Vector2;

// Not zero, so a light centre worked out without the board's position would miss the expected one.
const Vector2 kBoard{37, 300};

// Sets one bit per index, where an index is row * 8 + column, so 27 is row 3, column 3. Naming an
// index twice changes nothing.
std::uint64_t cells(std::initializer_list<int> indices) {
  std::uint64_t mask = 0;
  for (int i : indices) mask |= lumen::cell_bit(i);
  return mask;
}

Vector2 centre(int index) {
  return lumen::board_cell_center(kBoard, index);
}

TEST(LumenBoardLamps, ClustersOfTouchingLamps) {
  struct Case {
    const char* name;
    std::uint64_t lamps;
    // Marks which of the lamps are dim. In this table it is a subset of lamps, and a lamp missing
    // from it is a full one.
    std::uint64_t dim;
    int clusters;
    // of the first cluster
    int size;
    float strength;
    float priority;
    Vector2 center;
  };
  const float side = lumen::CLUSTER_OFFSET_LIMIT;  // 25.92
  // The limit holds for the length of the offset, so a diagonal one gets 25.92 / sqrt(2) = 18.33
  // on each axis.
  const float diagonal = side / std::sqrt(2.0f);   // 18.33
  // The priorities fit strength * (1 + 0.16 * (min(size, 4) - 1)): the full and dim pair gives
  // 0.892 * 1.16 = 1.03472, and sizes 4 and 5 both give 1.48. The mixed strength 0.892 lies above
  // the plain mean of 0.76. In the U, cell 1 is a hole, so the light hangs off cell 9 below it by
  // no more than the limit.
  const Case cases[] = {
      {"one full lamp", cells({27}), 0, 1, 1, 1.0f, 1.0f, centre(27)},
      {"one dim lamp", cells({27}), cells({27}), 1, 1, 0.52f, 0.52f, centre(27)},
      {"corner to corner", cells({0, 9}), 0, 2, 1, 1.0f, 1.0f, centre(0)},
      {"a full pair, light off the seed toward the other", cells({0, 1}), 0, 1, 2, 1.0f, 1.16f,
       centre(0) + Vector2(side, 0)},
      {"full and dim", cells({0, 1}), cells({1}), 1, 2, 0.892f, 1.03472f,
       centre(0) + Vector2(side, 0)},
      {"a dim pair", cells({0, 8}), cells({0, 8}), 1, 2, 0.52f, 0.6032f,
       centre(0) + Vector2(0, side)},
      {"a row of three lights the middle", cells({0, 1, 2}), 0, 1, 3, 1.0f, 1.32f, centre(1)},
      {"a 2 x 2 block: the seed wins the tie", cells({0, 1, 8, 9}), 0, 1, 4, 1.0f, 1.48f,
       centre(0) + Vector2(diagonal, diagonal)},
      {"a U keeps its light over a lamp", cells({0, 2, 8, 9, 10}), 0, 1, 5, 1.0f, 1.48f,
       centre(9) - Vector2(0, side)},
      {"rows do not wrap into the next", cells({7, 8}), 0, 2, 1, 1.0f, 1.0f, centre(7)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto clusters = lumen::build_clusters(c.lamps, c.dim, kBoard);
    ASSERT_EQ(int(clusters.size()), c.clusters);
    const lumen::LumenCluster& first = clusters.front();
    EXPECT_EQ(first.size, c.size);
    EXPECT_NEAR(first.strength, c.strength, 1e-5);
    EXPECT_NEAR(first.priority, c.priority, 1e-5);
    EXPECT_NEAR(first.center.x, c.center.x, 0.01);
    EXPECT_NEAR(first.center.y, c.center.y, 0.01);
    // Collects the cells seen so far. The checks in the loop and the one after it together prove a
    // partition: no cell is in two clusters, and no lamp is lost or added.
    std::uint64_t all = 0;
    for (const auto& cluster : clusters) {
      EXPECT_EQ(cluster.cells & all, 0u) << "a cell in two clusters";
      EXPECT_TRUE(cluster.cells & lumen::cell_bit(cluster.seed));
      // Subtracting 1 from the seed's bit leaves the bits of all lower cells, for seed 9 those of
      // cells 0 to 8, and the cluster may hold none of them.
      EXPECT_EQ((cluster.cells & ((lumen::cell_bit(cluster.seed)) - 1)), 0u) << "seed not lowest";
      all |= cluster.cells;
    }
    EXPECT_EQ(all, c.lamps);
  }
}

TEST(LumenBoardLamps, ClustersRankByPriorityThenSeed) {
  auto seeds = [](std::uint64_t lamps, std::uint64_t dim) {
    std::vector<int> order;
    for (const auto& cluster : lumen::build_clusters(lamps, dim, kBoard)) order.push_back(cluster.seed);
    return order;
  };
  // Equal singles by index; a pair anywhere before any single; a dim pair after a full single;
  // full and dim together (1.03472) before a full single.
  EXPECT_EQ(seeds(cells({63, 5, 40, 20}), 0), (std::vector<int>{5, 20, 40, 63}));
  // The pair has priority 1.16 against 1.0, so it leads although cell 0 has the lower index. The
  // dim pair on the next line reaches just 0.6032 and falls behind the single.
  EXPECT_EQ(seeds(cells({0, 62, 63}), 0), (std::vector<int>{62, 0}));
  EXPECT_EQ(seeds(cells({0, 1, 40}), cells({0, 1})), (std::vector<int>{40, 0}));
  EXPECT_EQ(seeds(cells({0, 30, 31}), cells({31})), (std::vector<int>{30, 0}));
  EXPECT_TRUE(lumen::build_clusters(0, 0, kBoard).empty());
  // Within the tolerance two priorities are equal and the lower seed goes first.
  lumen::LumenCluster a;
  a.seed = 9;
  a.priority = 1.0f;
  lumen::LumenCluster b;
  b.seed = 3;
  b.priority = 1.000005f;
  EXPECT_TRUE(lumen::ranks_before(b, a));
  // The gap is now 1.00002 - 1.000005 = 0.000015, which is over the tolerance, while the 0.000005
  // before was within it. Priority decides again, and seed 9 goes ahead of seed 3.
  a.priority = 1.00002f;
  EXPECT_TRUE(lumen::ranks_before(a, b));
}

TEST(LumenBoardLamps, ClusterLights) {
  struct Case {
    int size;
    float strength, combo, wetness;
    float energy, radius;
  };
  // Each cell after the first, up to four, adds 0.035 to the energy's first factor and 17 to the
  // radius: 0.94 + 3 * 0.035 = 1.045 and 217 + 3 * 17 = 268. A dim lamp scales the energy by its
  // full 0.52 but the radius just by 0.70 + 0.30 * 0.52 = 0.856, so it gets weaker more than it
  // gets smaller.
  const Case cases[] = {
      {1, 1.0f, 0.0f, 0.0f, 0.6768f, 217.0f},
      {1, 1.0f, 0.5f, 1.0f, 1.085f * 0.85f, 265.0f},  // (0.94 + 0.29 C)(0.72 + 0.13 W), 217 + 96 C
      {1, 0.52f, 0.0f, 0.0f, 0.6768f * 0.52f, 217.0f * 0.856f},
      {2, 1.0f, 0.0f, 0.0f, 0.975f * 0.72f, 234.0f},
      {9, 1.0f, 0.0f, 0.0f, 1.045f * 0.72f, 268.0f},  // the size counts up to four
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size << " " << c.strength << " " << c.combo);
    const lumen::LampLight light = lumen::cluster_light(c.size, c.strength, c.combo, c.wetness);
    EXPECT_NEAR(light.energy, c.energy, 1e-5);
    EXPECT_NEAR(light.radius, c.radius, 1e-3);
  }
}

TEST(LumenBoardLamps, TheHeldLampSinksIntoABoardLight) {
  // The last argument is how far the piece has come down, 0 in the hand and 1 on the board. In the
  // hand the number of cells does not count: four cells here and two cells below start from the
  // same 335 and 0.87.
  const lumen::HeldLampLight white = lumen::held_lamp_light(4, 1.0f, 0.0f, 0.0f, 0.0f);
  EXPECT_FLOAT_EQ(white.height, 158.0f);
  EXPECT_NEAR(white.radius, 335.0f, 1e-3);
  EXPECT_NEAR(white.energy, 0.87f, 1e-6);
  const lumen::HeldLampLight combo = lumen::held_lamp_light(1, 1.0f, 0.5f, 1.0f, 0.0f);
  // Half the combo adds 29 to the radius and 0.10 to the energy of the plain held lamp.
  EXPECT_NEAR(combo.radius, 364.0f, 1e-3);
  EXPECT_NEAR(combo.energy, 0.97f, 1e-6);
  const lumen::HeldLampLight dim = lumen::held_lamp_light(2, 0.52f, 0.0f, 0.0f, 0.0f);
  EXPECT_NEAR(dim.radius, 335.0f * 0.8656f, 1e-3);
  EXPECT_NEAR(dim.energy, 0.87f * 0.52f, 1e-6);
  // Down, it is the light a cluster of exactly its cells gets, at the board lights' height.
  for (const int count : {1, 2, 3, 5}) {
    for (const float strength : {1.0f, 0.52f}) {
      SCOPED_TRACE(testing::Message() << count << " cells at " << strength);
      const lumen::HeldLampLight down = lumen::held_lamp_light(count, strength, 0.3f, 0.6f, 1.0f);
      // Equal energy and radius at the end of the descent mean that the light does not jump when
      // the landed cells are lit as a cluster. Five cells are included because a cluster's size
      // stops counting at four.
      const lumen::LampLight board = lumen::cluster_light(count, strength, 0.3f, 0.6f);
      EXPECT_FLOAT_EQ(down.height, 68.0f);
      EXPECT_NEAR(down.energy, board.energy, 1e-5);
      EXPECT_NEAR(down.radius, board.radius, 1e-3);
    }
  }
  const lumen::HeldLampLight half = lumen::held_lamp_light(1, 1.0f, 0.0f, 0.0f, 0.5f);
  // Halfway down, height and radius are the plain means of both ends: (158 + 68) / 2 = 113.
  EXPECT_FLOAT_EQ(half.height, 113.0f);
  EXPECT_NEAR(half.radius, (335.0f + 217.0f) / 2.0f, 1e-3);
}

// The lamps hold their combo power until it has moved a whole step: that step must stay below
// what a lit pixel can show, for every lamp the board and the hand light.
TEST(LumenBoardLamps, ALampPowerStepMovesNoLitPixelByHalfALevel) {
  // The brightest face the ambient leaves unsaturated (a dim lamp's core) takes its light times
  // about 1.31; brighter faces clip at white whatever the light.
  constexpr float kBrightestFace = 1.35f;
  const float step = lumen::LAMP_POWER_STEP;
  float worst = 0.0f;
  // Samples both lights every 0.25 units out to just past the larger radius. At each distance the
  // light is energy times the gradient at d / radius, and the difference is turned into 8-bit
  // levels on the brightest face. worst keeps the maximum over all calls.
  const auto compare = [&](std::span<const lumen::AlphaStop> stops, float e0, float r0, float e1,
                           float r1) {
    for (float d = 0.0f; d <= std::max(r0, r1) + 1.0f; d += 0.25f) {
      const float a = e0 * lumen::gradient_alpha(stops, d / r0);
      const float b = e1 * lumen::gradient_alpha(stops, d / r1);
      worst = std::max(worst, std::abs(a - b) * kBrightestFace * 255.0f);
    }
  };
  // The bound keeps the stepped power at or below 1.
  for (float c = 0.0f; c + step <= 1.0f; c += 0.02f) {
    for (float strength : {0.52f, 1.0f}) {  // the dim lamp and the full one
      // Four cells are enough, since a larger cluster gets the same light. Wetness enters the
      // energy as a straight line, so its two ends, 0 and 1, cover what lies between.
      for (int size = 1; size <= 4; ++size) {
        for (float wet : {0.0f, 1.0f}) {
          const lumen::LampLight a = lumen::cluster_light(size, strength, c, wet);
          const lumen::LampLight b = lumen::cluster_light(size, strength, c + step, wet);
          compare(lumen::radial_stops(), a.energy, a.radius, b.energy, b.radius);
        }
      }
      const lumen::HeldLampLight a = lumen::held_lamp_light(4, strength, c, 1.0f, 0.0f);
      const lumen::HeldLampLight b = lumen::held_lamp_light(4, strength, c + step, 1.0f, 0.0f);
      compare(lumen::overhead_stops(), a.energy, a.radius, b.energy, b.radius);
    }
  }
  EXPECT_LT(worst, 0.5f);
}

TEST(LumenBoardLamps, ContactShadowsCloseInAsThePieceLands) {
  const lumen::ContactShadow up = lumen::contact_shadow(0.0f);
  EXPECT_EQ(up.offset, Vector2(3, 17));
  // Scales are checked as sizes on a base of 128: 1.08 * 128 = 138.24 wide and 0.84 * 128 = 107.52
  // high while held. They shrink to 0.89 and 0.78 of it on landing.
  EXPECT_NEAR(up.scale.x * 128.0f, 138.24f, 1e-3);
  EXPECT_NEAR(up.scale.y * 128.0f, 107.52f, 1e-3);
  EXPECT_FLOAT_EQ(up.alpha, 1.0f);
  const lumen::ContactShadow down = lumen::contact_shadow(1.0f);
  EXPECT_EQ(down.offset, Vector2(0, 0));
  EXPECT_NEAR(down.scale.x * 128.0f, 113.92f, 1e-3);
  EXPECT_NEAR(down.scale.y * 128.0f, 99.84f, 1e-3);
  EXPECT_NEAR(down.alpha, 0.28f, 1e-6);
}

TEST(LumenBoardLamps, EdgeFillsTakeTheNearestLamp) {
  // The dark block sits on cell 27 (row 3, column 3) unless the case says otherwise.
  struct Case {
    const char* name;
    int cell;
    std::uint64_t lamps;
    std::uint64_t dim;
    bool fill;
    // The step from the block to the lamp that lights it: lamp 28 beside cell 27 is (1, 0), and
    // lamp 18 diagonally above is (-1, -1).
    int dx, dy;
    float alpha;
  };
  // The alphas scale with the lamp's strength: 0.9775 * 0.52 = 0.5083 at a side and 0.3001 * 0.52
  // = 0.1561 at a corner. That is why a dim side still beats a full corner. Between equal lamps
  // the order is fixed, above before left and left before right, so the result does not depend on
  // chance.
  const Case cases[] = {
      {"full at its side", 27, cells({28}), 0, true, 1, 0, 0.9775f},
      {"dim at its side", 27, cells({26}), cells({26}), true, -1, 0, 0.5083f},
      {"full at its corner", 27, cells({36}), 0, true, 1, 1, 0.3001f},
      {"dim at its corner", 27, cells({18}), cells({18}), true, -1, -1, 0.1561f},
      {"a dim side beats a full corner", 27, cells({18, 19}), cells({19}), true, 0, -1, 0.5083f},
      {"a full side beats a dim side", 27, cells({26, 28}), cells({26}), true, 1, 0, 0.9775f},
      {"full left and right: the left", 27, cells({26, 28}), 0, true, -1, 0, 0.9775f},
      {"full above and left: above", 27, cells({19, 26}), 0, true, 0, -1, 0.9775f},
      {"two cells away: none", 27, cells({29, 11}), 0, false, 0, 0, 0.0f},
      {"no wrap across the board's edge", 7, cells({8}), 0, false, 0, 0, 0.0f},
      {"on the edge, below it", 7, cells({15}), 0, true, 0, 1, 0.9775f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto fill = lumen::edge_fill_for(c.cell, c.lamps, c.dim);
    ASSERT_EQ(fill.has_value(), c.fill);
    // The assertion above has matched both sides, so an expected absence ends the case here. The
    // optional holds nothing to read.
    if (!fill) continue;
    EXPECT_EQ(fill->dx, c.dx);
    EXPECT_EQ(fill->dy, c.dy);
    EXPECT_NEAR(fill->alpha, c.alpha, 0.0001f);
  }
}

TEST(LumenBoardLamps, TheClearSweepsWeights) {
  // A window of 0.1 s from 1.0 s: nothing before it, full between a fifth and a quarter of it.
  EXPECT_EQ(lumen::clear_pulse_weight(0.99, 1.0, 1.1), 0.0f);
  // 0.0215 s into a window of 0.1 s is 21.5 % of it, inside the stretch at full weight.
  EXPECT_FLOAT_EQ(lumen::clear_pulse_weight(1.0215, 1.0, 1.1), 1.0f);
  EXPECT_NEAR(lumen::clear_pulse_weight(1.1, 1.0, 1.1), 0.0f, 1e-6);
  EXPECT_GT(lumen::clear_pulse_weight(1.05, 1.0, 1.1), 0.0f);
  // A window without length is measured against a thousandth of a second.
  EXPECT_TRUE(std::isfinite(lumen::clear_pulse_weight(1.0005, 1.0, 1.0)));
  // 0.0005 s is halfway through a window counted as 0.001 s, past the full stretch but before the
  // end, so some weight must be left.
  EXPECT_GT(lumen::clear_pulse_weight(1.0005, 1.0, 1.0), 0.0f);

  const lumen::SweepLight none = lumen::sweep_light(0.0f, false);
  EXPECT_FLOAT_EQ(none.energy, 0.0f);
  EXPECT_FLOAT_EQ(none.radius, 178.0f);
  const lumen::SweepLight one = lumen::sweep_light(1.0f, false);
  // The sum of weights saturates instead of adding up: a weight of 1 gives 1 - exp(-0.8) = 0.551,
  // so the radius is 178 + 102 * 0.551 = 234.2. Even a weight of 1000 stops at 280.
  const float spread = 1.0f - std::exp(-0.8f);
  EXPECT_NEAR(one.energy, 0.88f * spread, 1e-6);
  EXPECT_NEAR(one.radius, 178.0f + 102.0f * spread, 1e-4);
  EXPECT_NEAR(lumen::sweep_light(1.0f, true).energy, 0.36f * spread, 1e-6);
  EXPECT_NEAR(lumen::sweep_light(1000.0f, false).radius, 280.0f, 1e-3);
  // A frame without time, or with negative time, must not move the light. A frame of 1/60 s covers
  // about 43 % of the remaining way.
  EXPECT_EQ(lumen::sweep_follow(0.0), 0.0f);
  EXPECT_EQ(lumen::sweep_follow(-1.0), 0.0f);
  EXPECT_NEAR(lumen::sweep_follow(1.0 / 60.0), 1.0f - std::exp(-34.0f / 60.0f), 1e-6);

  EXPECT_FLOAT_EQ(lumen::handoff_weight(0.0), 1.0f);
  EXPECT_NEAR(lumen::handoff_weight(0.05), 0.5f, 1e-6);
  EXPECT_NEAR(lumen::handoff_weight(0.10), 0.0f, 1e-6);
}

TEST(LumenBoardLamps, DarkCellsGroupIntoRectangles) {
  using Block = lumen::CellBlock;
  std::uint64_t checkerboard = 0;
  // No two cells of a checkerboard share a side, so nothing can be joined and its 32 cells must
  // give 32 blocks.
  for (int i = 0; i < 64; ++i) checkerboard |= ((i / 8 + i % 8) % 2 == 0) ? lumen::cell_bit(i) : 0;
  struct Case {
    const char* name;
    std::uint64_t mask;
    std::vector<Block> blocks;
  };
  // A block is its first cell, its columns and its rows. Runs within a row join downwards only
  // when start and width both match: 0-1 and 8-9 become {0, 2, 2}, while in the L the run 0-1 and
  // the single 8 stay apart.
  const Case cases[] = {
      {"nothing", 0, {}},
      {"a run", cells({0, 1, 2}), {{0, 3, 1}}},
      {"a square of four", cells({0, 1, 8, 9}), {{0, 2, 2}}},
      {"an L: the wider run stays apart", cells({0, 1, 8}), {{0, 2, 1}, {8, 1, 1}}},
      {"a run under a single", cells({9, 17, 18}), {{9, 1, 1}, {17, 2, 1}}},
      {"two runs in a row, each with its own column below",
       cells({0, 1, 3, 4, 8, 9, 11, 12, 20}), {{0, 2, 2}, {3, 2, 2}, {20, 1, 1}}},
      {"the last column", cells({7, 15, 23}), {{7, 1, 3}}},
      {"the whole board", ~std::uint64_t{0}, {{0, 8, 8}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(lumen::cell_blocks(c.mask), c.blocks);
  }
  EXPECT_EQ(lumen::cell_blocks(checkerboard).size(), 32u);

  // Any board: the blocks lie inside the board and together hold each cell of the mask once.
  std::uint64_t mask = 0x9E3779B97F4A7C15ull;
  for (int round = 0; round < 200; ++round) {
    // Three xorshift steps make the next board. The start value is fixed, so each run tests the
    // same 200 masks, and from a start that is not zero the sequence never reaches the empty mask.
    mask ^= mask << 13;
    mask ^= mask >> 7;
    mask ^= mask << 17;
    std::uint64_t covered = 0;
    for (const Block& b : lumen::cell_blocks(mask)) {
      // These two limits stop the test before the loops below, where a block over the edge would
      // count cells of the next row or indices above 63.
      ASSERT_LE(b.first % 8 + b.columns, 8);
      ASSERT_LE(b.first / 8 + b.rows, 8);
      for (int y = 0; y < b.rows; ++y) {
        for (int x = 0; x < b.columns; ++x) {
          const std::uint64_t bit = lumen::cell_bit(b.first + y * 8 + x);
          ASSERT_EQ(covered & bit, 0u) << "a cell in two blocks";
          covered |= bit;
        }
      }
    }
    // Equality works both ways: a missed cell and a block that covers a cell outside the mask both
    // fail.
    ASSERT_EQ(covered, mask);
  }
}

TEST(LumenBoardLamps, TheRaisedShadowsProjection) {
  struct Case {
    float descent, factor, quad, opacity;
  };
  // Each value runs in a straight line with the descent, so the middle row is the mean of the
  // other two: (1.350427 + 1.02) / 2 = 1.185214 and (0.42 + 0.07) / 2 = 0.245.
  const Case cases[] = {{0.0f, 1.350427f, 113.40f, 0.42f},
                        {0.5f, 1.185214f, 102.22f, 0.245f},
                        {1.0f, 1.02f, 91.03f, 0.07f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.descent);
    const lumen::ShadowProjection p = lumen::shadow_projection(c.descent);
    EXPECT_NEAR(p.factor, c.factor, 1e-6);
    EXPECT_NEAR(p.quad, c.quad, 0.005);
    EXPECT_NEAR(p.opacity, c.opacity, 1e-6);
  }
  // The reach: 340 units of footprint, 251.77 of block while held.
  EXPECT_NEAR(lumen::RAISED_MAX_REACH / lumen::shadow_projection(0.0f).factor, 251.77f, 0.005f);
}

}  // namespace
