/*
 * Checks the sparks and the ring that a placement sends out, by handing placement_particles a sink
 * that records each burst and ring instead of showing it. The emitters are counted from
 * placement_particle_plan, called with the same input, while counts, power, directions and origins
 * are read from the sink. Each test starts with a fresh sink, because the recordings add up over
 * calls.
 */
#include "feedback/placement_particles.hpp"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "feedback/board_geometry.hpp"
#include "recording_juice_sink.hpp"
#include "themes/catalog/theme_catalog.hpp"

namespace {

using feedback::testing::RecordingJuiceSink;
using feedback::Vector2;

const feedback::Color TINT{0.9f, 0.3f, 0.2f, 1.0f};
const Vector2 ORIGIN{37.0f, 300.0f};

// Lists the cells row by row from the top left corner (x, y). Neither coordinate may exceed 5, or
// the square would leave the 8 by 8 board.
std::vector<int> square3(int x, int y) {
  std::vector<int> cells;
  for (int dy = 0; dy < 3; ++dy) {
    for (int dx = 0; dx < 3; ++dx) cells.push_back(board::cell_index(x + dx, y + dy));
  }
  return cells;
}

TEST(PlacementParticles, SparkAndEmitterCountsPerPlacement) {
  struct Case {
    const char* name;
    std::vector<int> cells;
    int lines;
    int sparks;
    int emitters;
    float power;
    float ring_radius;  // 0: no ring
  };
  // The emitters match the open edges of the shape: 4 for one cell, 12 for a 3x3 square, in the
  // corner as well. Cells 7 and 8 follow each other in number but lie in different rows, so they
  // keep 4 + 4 = 8; as neighbours they would have 6. A clear lowers the spark count and the power
  // and drops the ring.
  const Case cases[] = {
      {"single cell", {27}, 0, 14, 4, 1.35f, 49.0f},
      {"single cell with a clear", {27}, 1, 2, 4, 0.95f, 0.0f},
      {"3x3 square", square3(2, 2), 0, 28, 12, 1.35f, 70.0f},
      {"3x3 square with a clear", square3(2, 2), 2, 14, 12, 0.95f, 0.0f},
      {"3x3 square in the corner", square3(5, 5), 0, 28, 12, 1.35f, 70.0f},
      {"row end and next row start are not neighbours", {7, 8}, 0, 14, 8, 1.35f, 52.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingJuiceSink sink;
    feedback::placement_particles(c.cells, TINT, c.lines, ORIGIN, sink);
    const auto plan = feedback::placement_particle_plan(c.cells, TINT, c.lines, ORIGIN);
    EXPECT_EQ(int(plan.emitters.size()), c.emitters);
    ASSERT_EQ(int(sink.bursts.size()), c.sparks);
    for (const auto& b : sink.bursts) {
      EXPECT_EQ(b.count, 1);
      EXPECT_FLOAT_EQ(b.power, c.power);
      EXPECT_EQ(b.tint, TINT);
      EXPECT_NEAR(b.direction.length(), 1.0f, 1e-6f);
    }
    if (c.ring_radius > 0.0f) {
      ASSERT_EQ(sink.rings.size(), 1u);
      EXPECT_FLOAT_EQ(sink.rings[0].radius, c.ring_radius);
    } else {
      EXPECT_TRUE(sink.rings.empty());
    }
  }
}

TEST(PlacementParticles, SingleCellSparksGoRoundLeftRightUpDown) {
  RecordingJuiceSink sink;
  const int cell = board::cell_index(3, 4);
  feedback::placement_particles(std::vector<int>{cell}, TINT, 0, ORIGIN, sink);
  const Vector2 centre = feedback::cell_center(ORIGIN, cell);
  const Vector2 order[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  for (std::size_t i = 0; i < sink.bursts.size(); ++i) {
    // Fourteen sparks over four directions leave two for the last round, so left and right get
    // four each, up and down three. Up is (0, -1) because y grows downwards.
    const Vector2 dir = order[i % 4];
    EXPECT_EQ(sink.bursts[i].direction, dir) << i;
    EXPECT_EQ(sink.bursts[i].origin, centre + dir * 31.0f) << i;
  }
  EXPECT_EQ(sink.rings[0].origin, centre);
}

TEST(PlacementParticles, RingSitsAtTheMeanCentre) {
  RecordingJuiceSink sink;
  feedback::placement_particles(square3(0, 0), TINT, 0, ORIGIN, sink);
  // The mean over columns and rows 0 to 2 is the middle cell (1, 1), so the ring's origin must
  // equal that cell's centre.
  EXPECT_EQ(sink.rings[0].origin, feedback::cell_center(ORIGIN, board::cell_index(1, 1)));
}

TEST(PlacementParticles, NothingForNoCellsAndStrayIndicesIgnored) {
  RecordingJuiceSink sink;
  feedback::placement_particles({}, TINT, 0, ORIGIN, sink);
  // Valid indices run from 0 to 63; these lie just below, just above and far above. Both calls
  // share the sink, so the emptiness checks cover them together.
  feedback::placement_particles(std::vector<int>{-1, 64, 500}, TINT, 0, ORIGIN, sink);
  EXPECT_TRUE(sink.bursts.empty());
  EXPECT_TRUE(sink.rings.empty());
  // A repeated cell is one cell.
  feedback::placement_particles(std::vector<int>{9, 9, 70}, TINT, 0, ORIGIN, sink);
  // 14 sparks and a radius of 49 are the single cell's figures: the second 9 is merged and 70 is
  // dropped before anything is counted.
  EXPECT_EQ(sink.bursts.size(), 14u);
  EXPECT_FLOAT_EQ(sink.rings.at(0).radius, 49.0f);
}

TEST(PlacementParticles, LooksWithTheirOwnImpactShowNoSparks) {
  const std::set<int> without{-1, 7, 8, 9, 10, 11, 14, 15};
  for (int id : themes::LOOK_IDS) {
    const auto& look = id < 0 ? themes::DEFAULT_BOARD_LOOK : themes::BOARD_LOOKS[std::size_t(id)];
    EXPECT_EQ(feedback::look_has_placement_sparks(id, look), !without.contains(id)) << id;
  }
}

}  // namespace
