/*
 * Measures how broken up a board is. The same flood fill runs twice, over the empty cells and over
 * the occupied ones; the largest free rectangle is added and these figures are folded into one
 * score. The score reads fields already filled in, so it has to come after them, while the
 * near-complete lines do not affect it.
 */
#include "deal_model/board_topology.hpp"

#include <algorithm>
#include <array>

namespace dealing {

namespace {

constexpr int kGrid = 8;

struct RegionStats {
  int count = 0;
  int largest = 0;
  int singletons = 0;
  int small_cells = 0;  // cells in regions of at most 3 cells
};

// Breadth-first fill over the cells whose bit in `kind` is set, seeds in index order.
RegionStats label_regions(BoardMask kind) {
  RegionStats stats;
  // Cells outside `kind` start as visited, so one test skips both them and cells already reached.
  BoardMask visited = ~kind;
  std::array<int, 64> queue{};
  for (int seed = 0; seed < 64; ++seed) {
    if ((visited >> seed) & 1) continue;
    int head = 0;
    int tail = 0;
    queue[tail++] = seed;
    visited |= BoardMask{1} << seed;
    while (head < tail) {
      const int cell = queue[head++];
      const int x = cell % kGrid;
      const int y = cell / kGrid;
      // The x tests stop a step from wrapping round the edge: cells 7 and 8 are neighbours by
      // number but lie in different rows.
      const int neighbours[4] = {x > 0 ? cell - 1 : -1, x < kGrid - 1 ? cell + 1 : -1,
                                 y > 0 ? cell - kGrid : -1, y < kGrid - 1 ? cell + kGrid : -1};
      for (int next : neighbours) {
        if (next < 0 || ((visited >> next) & 1)) continue;
        // Marked when queued, not when taken out, so no cell enters twice and 64 slots are enough.
        visited |= BoardMask{1} << next;
        queue[tail++] = next;
      }
    }
    const int size = tail;
    ++stats.count;
    stats.largest = std::max(stats.largest, size);
    if (size == 1) ++stats.singletons;
    if (size <= 3) stats.small_cells += size;
  }
  return stats;
}

// heights[x] is the run of free cells that ends at row y. Each x is taken as the right edge, and
// the left edge moves outwards while the lowest run so far limits the height: runs of 3, 2, 4 give
// 2 * 3 = 6.
int largest_free_rectangle(BoardMask mask) {
  std::array<int, kGrid> heights{};
  int best = 0;
  for (int y = 0; y < kGrid; ++y) {
    for (int x = 0; x < kGrid; ++x) {
      heights[x] = ((mask >> (y * kGrid + x)) & 1) ? 0 : heights[x] + 1;
    }
    for (int x = 0; x < kGrid; ++x) {
      int height = heights[x];
      for (int left = x; left >= 0 && height > 0; --left) {
        height = std::min(height, heights[left]);
        best = std::max(best, height * (x - left + 1));
      }
    }
  }
  return best;
}

// The weights add up to 1. With one occupied corner cell the rectangle share is 56 / 63 and the
// island cost 0.035, so the score is about 0.968. A full board gets 0.40, as it has no holes,
// splits or islands to pay for.
double order_quality(const BoardTopologyMetrics& m) {
  const int free = 64 - m.occupied;
  if (m.occupied == 0) return 1.0;
  const double divisor = std::max(1, free);
  const double connected = m.largest_free_region / divisor;
  const double rectangle_share = m.largest_free_rectangle / divisor;
  // A hole is also a small region, so one costs 0.22 + 0.035 = 0.255.
  const double hole_cost = std::min(1.0, 0.22 * m.isolated_holes + 0.035 * m.small_regions);
  const double split_cost = std::min(1.0, 0.15 * std::max(m.empty_components - 1, 0));
  const double island_cost =
      std::min(1.0, 0.10 * std::max(m.occupied_components - 2, 0) + 0.035 * m.occupied_singletons);
  const double q = 0.34 * connected + 0.26 * rectangle_share + 0.20 * (1.0 - hole_cost) +
                   0.12 * (1.0 - split_cost) + 0.08 * (1.0 - island_cost);
  return std::clamp(q, 0.0, 1.0);
}

}  // namespace

int BoardTopology::count(BoardMask mask, const Popcounts& popcounts) {
  return popcount_with(popcounts, mask);
}

BoardTopologyMetrics BoardTopology::measure(BoardMask mask, const Popcounts& popcounts) {
  BoardTopologyMetrics m;
  m.occupied = count(mask, popcounts);
  const RegionStats empty = label_regions(~mask);
  m.empty_components = empty.count;
  m.largest_free_region = empty.largest;
  m.isolated_holes = empty.singletons;
  m.small_regions = empty.small_cells;
  const RegionStats filled = label_regions(mask);
  m.occupied_components = filled.count;
  m.occupied_singletons = filled.singletons;
  m.largest_free_rectangle = largest_free_rectangle(mask);
  m.order_quality = order_quality(m);
  for (int r = 0; r < kGrid; ++r) {
    // A full line of 8 is not counted. r is the row here and the column below.
    const int row = popcounts[(mask >> (8 * r)) & 0xFF];
    if (row == 6 || row == 7) ++m.near_complete_lines;
    int column = 0;
    for (int y = 0; y < kGrid; ++y) column += (mask >> (y * kGrid + r)) & 1;
    if (column == 6 || column == 7) ++m.near_complete_lines;
  }
  return m;
}

engine::Json to_json(const BoardTopologyMetrics& m) {
  engine::Json out = engine::Json::object();
  out["occupied"] = m.occupied;
  out["isolated_holes"] = m.isolated_holes;
  out["small_regions"] = m.small_regions;
  out["empty_components"] = m.empty_components;
  out["largest_free_region"] = m.largest_free_region;
  out["largest_free_rectangle"] = m.largest_free_rectangle;
  out["occupied_components"] = m.occupied_components;
  out["occupied_singletons"] = m.occupied_singletons;
  out["order_quality"] = m.order_quality;
  out["near_complete_lines"] = m.near_complete_lines;
  return out;
}

}  // namespace dealing
