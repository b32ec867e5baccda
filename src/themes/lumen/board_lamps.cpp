/*
 * Turns the board's lamp masks into light and shadow numbers, keeping no state between calls.
 * build_clusters floods each touching group out of the mask, and grow_cluster works out that
 * group's light position, strength and rank. The light, shadow, sweep and hand-off functions are
 * plain formulas over a progress, weight or time given by the caller. The held lamp's formula ends
 * on the values a resting cluster gets, so the two must be changed together.
 */
#include "themes/lumen/board_lamps.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "themes/lumen/light_rules.hpp"

namespace themes::lumen {

namespace {

float lerp(float a, float b, float t) {
  return a + (b - a) * t;
}

// Left, right, up, down: the order a cluster takes its neighbours in.
constexpr std::array<std::array<int, 2>, 4> kDirections{{{-1, 0}, {1, 0}, {0, -1}, {0, 1}}};

// Meant for lamp cells only: a dark cell would come out as a full lamp, so callers test the lamp
// mask first.
float cell_strength(int index, std::uint64_t dim) {
  return (dim & cell_bit(index)) != 0 ? DIM_LAMP : FULL_LAMP_STRENGTH;
}

LumenCluster grow_cluster(int seed, std::uint64_t& available, std::uint64_t dim,
                          engine::Vector2 board) {
  LumenCluster cluster;
  cluster.seed = seed;
  cluster.cells = cell_bit(seed);
  available &= ~cell_bit(seed);
  // Queue and member list in one, with k as its head and visited as its tail. A cell leaves
  // `available` when it is queued, so none enters twice and 64 places are enough.
  std::array<int, 64> visit{};
  int visited = 0;
  visit[std::size_t(visited++)] = seed;
  engine::Vector2 sum;
  float strength_sum = 0.0f;
  float peak = 0.0f;
  for (int k = 0; k < visited; ++k) {
    const int member = visit[std::size_t(k)];
    sum += board_cell_center(board, member);
    const float strength = cell_strength(member, dim);
    strength_sum += strength;
    peak = std::max(peak, strength);
    const int column = member % BOARD_GRID;
    const int row = member / BOARD_GRID;
    for (const auto& [dx, dy] : kDirections) {
      const int c = column + dx;
      const int r = row + dy;
      // Checked by column and row, not by index: right of cell 7 would be index 8, which is the
      // start of the next row.
      if (c < 0 || c >= BOARD_GRID || r < 0 || r >= BOARD_GRID) continue;
      const int next = r * BOARD_GRID + c;
      if ((available & cell_bit(next)) == 0) continue;
      available &= ~cell_bit(next);
      cluster.cells |= cell_bit(next);
      visit[std::size_t(visited++)] = next;
    }
  }
  cluster.size = visited;
  const engine::Vector2 mean = sum / float(visited);
  // The light stands over the member nearest the mean (the first visited on a tie), pulled a
  // little toward the mean: a bent group never puts its light behind a dark block.
  engine::Vector2 anchor = board_cell_center(board, visit[0]);
  float nearest = anchor.distance_squared_to(mean);
  for (int k = 1; k < visited; ++k) {
    const engine::Vector2 centre = board_cell_center(board, visit[std::size_t(k)]);
    const float distance = centre.distance_squared_to(mean);
    if (distance < nearest) {
      nearest = distance;
      anchor = centre;
    }
  }
  engine::Vector2 offset = mean - anchor;
  const float length = offset.length();
  // Two lamps side by side have their mean 37 from either centre, so the offset is cut to 0.36 ×
  // 72 = 25.92, which is still inside the anchor's cell.
  if (length > CLUSTER_OFFSET_LIMIT) offset *= CLUSTER_OFFSET_LIMIT / length;
  cluster.center = anchor + offset;
  // A little nearer the brightest member than the average: one full and one dim lamp average 0.76
  // and give 0.76 + 0.24 × 0.55 = 0.892.
  cluster.strength = lerp(strength_sum / float(visited), peak, 0.55f);
  // The size bonus stops at four cells. The pair above gets 0.892 × 1.16, about 1.035, and so
  // ranks before a single full lamp at 1.
  cluster.priority = cluster.strength * (1.0f + 0.16f * float(std::min(visited - 1, 3)));
  return cluster;
}

}  // namespace

engine::Vector2 board_cell_center(engine::Vector2 board, int index) {
  const float half = BOARD_CELL / 2.0f;
  // Cells of 72 at steps of 74 leave a gap of 2; cell 9 has its centre at board + (110, 110).
  return board + engine::Vector2(float(index % BOARD_GRID) * BOARD_STEP + half,
                                 float(index / BOARD_GRID) * BOARD_STEP + half);
}

bool ranks_before(const LumenCluster& a, const LumenCluster& b) {
  const float tolerance = 0.00001f * std::max({1.0f, a.priority, b.priority});
  if (std::abs(a.priority - b.priority) < tolerance) return a.seed < b.seed;
  return a.priority > b.priority;
}

std::vector<LumenCluster> build_clusters(std::uint64_t lamps, std::uint64_t dim,
                                         engine::Vector2 board) {
  std::vector<LumenCluster> clusters;
  std::uint64_t available = lamps;
  for (int seed = 0; seed < BOARD_GRID * BOARD_GRID && available != 0; ++seed) {
    // Seeds are tried in rising order, so a group is always entered at its lowest index; its other
    // cells are gone from `available` by the time they come up.
    if ((available & cell_bit(seed)) == 0) continue;
    LumenCluster cluster = grow_cluster(seed, available, dim, board);
    // Insertion by rank: the tolerance makes "equal" non-transitive, which a library sort may
    // not be handed; a board holds at most 32 clusters.
    auto at = clusters.begin();
    while (at != clusters.end() && !ranks_before(cluster, *at)) ++at;
    clusters.insert(at, cluster);
  }
  return clusters;
}

std::vector<CellBlock> cell_blocks(std::uint64_t mask) {
  std::vector<CellBlock> blocks;
  // Per column, the block whose bottom row is the row above and whose run starts there.
  std::array<int, BOARD_GRID> open{};
  for (int row = 0; row < BOARD_GRID; ++row) {
    std::array<int, BOARD_GRID> next;
    next.fill(-1);
    for (int column = 0; column < BOARD_GRID;) {
      if ((mask & cell_bit(row * BOARD_GRID + column)) == 0) {
        ++column;
        continue;
      }
      int end = column;
      while (end + 1 < BOARD_GRID && (mask & cell_bit(row * BOARD_GRID + end + 1)) != 0) ++end;
      const int columns = end - column + 1;
      // Row 0 has no row above, so the zeros `open` starts with are never taken for block 0.
      const int above = row > 0 ? open[std::size_t(column)] : -1;
      // Same start and same width mean the same columns. A run of three under a run of two starts
      // a block of its own.
      if (above >= 0 && blocks[std::size_t(above)].columns == columns) {
        ++blocks[std::size_t(above)].rows;
        next[std::size_t(column)] = above;
      } else {
        next[std::size_t(column)] = int(blocks.size());
        blocks.push_back({row * BOARD_GRID + column, columns, 1});
      }
      column = end + 1;
    }
    open = next;
  }
  return blocks;
}

LampLight cluster_light(int size, float strength, float combo_power, float wetness) {
  // Growth counts at most three cells beyond the first. A single full lamp without combo or
  // wetness gets energy 0.94 × 0.72, about 0.68, and radius 217.
  const float n = float(std::clamp(size - 1, 0, 3));
  return {(0.94f + 0.29f * combo_power + 0.035f * n) * (0.72f + 0.13f * wetness) * strength,
          (217.0f + 96.0f * combo_power + 17.0f * n) * (0.70f + 0.30f * strength)};
}

HeldLampLight held_lamp_light(int cells, float strength, float combo_power, float wetness,
                              float descent) {
  const float n = float(std::clamp(cells - 1, 0, 3));
  const float lifted_radius = (335.0f + 58.0f * combo_power) * (0.72f + 0.28f * strength);
  // The board values repeat cluster_light's formula, with strength joining the energy at the
  // return, so the light does not jump when the lamp comes to rest.
  const float board_radius = (217.0f + 96.0f * combo_power + 17.0f * n) * (0.70f + 0.30f * strength);
  const float lifted_energy = 0.87f + 0.20f * combo_power;
  const float board_energy = (0.94f + 0.29f * combo_power + 0.035f * n) * (0.72f + 0.13f * wetness);
  return {lerp(158.0f, 68.0f, descent), lerp(lifted_energy, board_energy, descent) * strength,
          lerp(lifted_radius, board_radius, descent)};
}

ContactShadow contact_shadow(float descent) {
  const float rest = 1.0f - descent;
  return {engine::Vector2(3.0f, 17.0f) * rest,
          engine::Vector2(lerp(1.08f, 0.89f, descent), lerp(0.84f, 0.78f, descent)),
          1.0f - 0.72f * descent};
}

std::optional<EdgeFill> edge_fill_for(int cell, std::uint64_t lamps, std::uint64_t dim) {
  const int column = cell % BOARD_GRID;
  const int row = cell / BOARD_GRID;
  // Only the eight neighbours can qualify; visiting them in index order keeps the lower index
  // as the last tie-break.
  int best_distance = 3;
  float best_strength = 0.0f;
  std::optional<EdgeFill> best;
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      const int c = column + dx;
      const int r = row + dy;
      if ((dx == 0 && dy == 0) || c < 0 || c >= BOARD_GRID || r < 0 || r >= BOARD_GRID) continue;
      const int source = r * BOARD_GRID + c;
      if ((lamps & cell_bit(source)) == 0) continue;
      // Squared: 1 for a side neighbour, 2 for a corner. The starting 3 admits the first lamp
      // found, and a dim side lamp beats a full corner one.
      const int distance = dx * dx + dy * dy;
      const float strength = cell_strength(source, dim);
      if (distance < best_distance || (distance == best_distance && strength > best_strength)) {
        best_distance = distance;
        best_strength = strength;
        best = EdgeFill{dx, dy, 0.0f};
      }
    }
  }
  if (best) {
    // 74 for a side lamp and about 104.7 for a corner one, both within the fade from 69 to 125.
    const float reach = std::sqrt(float(best_distance)) * BOARD_STEP;
    best->alpha = best_strength * (1.0f - smooth_step(69.0f, 125.0f, reach));
  }
  return best;
}

float clear_pulse_weight(double clock, double start, double end) {
  // The share of the window that has passed; the floor of 0.001 keeps an empty window from
  // dividing by zero.
  const float a = float((clock - start) / std::max(end - start, 0.001));
  return smooth_step(0.0f, 0.19f, a) * (1.0f - smooth_step(0.24f, 1.0f, a));
}

SweepLight sweep_light(float weight, bool reduced_motion) {
  // Levels off toward 1 as weight grows, so many cells clearing together cannot push the radius
  // past 280.
  const float spread = 1.0f - std::exp(-0.80f * weight);
  return {(reduced_motion ? 0.36f : 0.88f) * spread, 178.0f + 102.0f * spread};
}

float sweep_follow(double delta) {
  // Split steps cover the same way as one long step, and a negative delta moves nothing.
  return 1.0f - std::exp(-34.0f * float(std::max(delta, 0.0)));
}

float handoff_weight(double age) {
  return 1.0f - smooth_step(0.0f, float(LIGHT_HANDOFF_DURATION), float(age));
}

ShadowProjection shadow_projection(float descent, float cell_size) {
  // Lifted, the factor is 158 / 117, about 1.35, so a block top 100 from the light's foot lands
  // 135 from it.
  const float factor = lerp(RAISED_PROJECTION, 1.02f, descent);
  return {factor, cell_size * 0.94f * factor + 22.0f, lerp(0.42f, 0.07f, descent)};
}

}  // namespace themes::lumen
