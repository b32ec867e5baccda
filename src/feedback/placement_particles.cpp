/*
 * Plans sparks along the open sides of a placed piece and sends them to a juice sink. The planning
 * step filters the cells, sets count and power, and collects one emitter per open side, plus a
 * ring when no line was cleared. The emitting step deals the sparks over those emitters in turn.
 * `placement_particles` runs both in one call.
 */
#include "feedback/placement_particles.hpp"

#include <algorithm>
#include <array>

#include "feedback/board_geometry.hpp"
#include "themes/catalog/theme_catalog.hpp"

namespace feedback {

namespace {

struct Side {
  int dx;
  int dy;
};
constexpr std::array<Side, 4> SIDES{{{-1, 0}, {1, 0}, {0, -1}, {0, 1}}};  // left, right, up, down

}  // namespace

PlacementParticlePlan placement_particle_plan(std::span<const int> indices, Color tint, int lines,
                                              Vector2 board_origin) {
  PlacementParticlePlan plan;
  plan.tint = tint;
  // Serves first to drop repeated cells and later to look up neighbours, so it must be complete
  // before the sides are examined.
  std::array<bool, board::CELL_COUNT> placed{};
  std::vector<int> cells;
  for (int index : indices) {
    if (index < 0 || index >= board::CELL_COUNT || placed[static_cast<std::size_t>(index)]) {
      continue;
    }
    placed[static_cast<std::size_t>(index)] = true;
    cells.push_back(index);
  }
  if (cells.empty()) return plan;

  const int n = static_cast<int>(cells.size());
  const bool cleared = lines > 0;
  // Without a clear, one cell gives 14 sparks, four give 18 and nine or more give 28. With a
  // clear, four cells give 8 and the cap of 14 is reached at seven.
  plan.spark_count = cleared ? std::min(14, 2 * n) : std::clamp(10 + 2 * n, 14, 28);
  plan.power = cleared ? SPARK_POWER_CLEAR : SPARK_POWER_PLAIN;

  Vector2 centre_sum;
  for (int index : cells) {
    const int x = index % board::GRID_SIZE;
    const int y = index / board::GRID_SIZE;
    const Vector2 centre = cell_center(board_origin, index);
    centre_sum += centre;
    for (const Side& side : SIDES) {
      const int nx = x + side.dx;
      const int ny = y + side.dy;
      // The board edge counts as open. The bounds are tested before the lookup, so `cell_index`
      // only gets coordinates on the board. A flat pair of cells has six open sides, as the shared
      // edge yields no emitter.
      const bool open = nx < 0 || ny < 0 || nx >= board::GRID_SIZE || ny >= board::GRID_SIZE ||
                        !placed[static_cast<std::size_t>(board::cell_index(nx, ny))];
      if (!open) continue;
      const Vector2 direction(float(side.dx), float(side.dy));
      plan.emitters.push_back({centre + direction * SPARK_EMITTER_DISTANCE, direction});
    }
  }
  if (!cleared) {
    // Centred on the mean of the cell centres; four cells give 58, and the size stops growing at
    // 70 from eight cells on.
    plan.ring = RingRequest{centre_sum / float(n), tint, 46.0f + float(std::min(3 * n, 24))};
  }
  return plan;
}

bool look_has_placement_sparks(int look_id, const themes::BoardLook& look) {
  if (look.toybox) return false;
  switch (look_id) {
    case themes::GlitchTheme::ID:
    case themes::WaterTheme::ID:
    case themes::LumenTheme::ID:
    case themes::ReliefTheme::ID:
    case themes::ClayTheme::ID:
    case themes::PaperTheme::ID:
    case themes::RetroTheme::ID:
      return false;
    // A look id not listed above gets sparks, so a new look with its own impact needs a case here.
    default:
      return true;
  }
}

void emit_placement_particles(const PlacementParticlePlan& plan, JuiceSink& sink) {
  // Choosing an emitter takes the index modulo their number, which would divide by zero on an
  // empty plan.
  if (plan.emitters.empty()) return;
  for (int i = 0; i < plan.spark_count; ++i) {
    // With 14 sparks over the four sides of a single cell, left and right get four each, up and
    // down three.
    const SparkEmitter& emitter = plan.emitter_for_spark(i);
    BurstRequest spark;
    spark.origin = emitter.origin;
    spark.tint = plan.tint;
    spark.count = 1;
    spark.power = plan.power;
    spark.direction = emitter.direction;
    sink.burst(spark);
  }
  if (plan.ring) sink.ring(*plan.ring);
}

void placement_particles(std::span<const int> indices, Color tint, int lines, Vector2 board_origin,
                         JuiceSink& sink) {
  emit_placement_particles(placement_particle_plan(indices, tint, lines, board_origin), sink);
}

}  // namespace feedback
