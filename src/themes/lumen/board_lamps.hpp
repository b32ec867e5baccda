#pragma once
// The Lumen board's lamp numbers, apart from any node: touching lamp blocks grouped into
// clusters and ranked, the board light a cluster gets, the light a held lamp carries as it sinks
// onto the board, the edge fill a dark block takes from its nearest lamp, the clear sweep's
// weights, and the projection of the raised shadows under a held lamp. Cells are board indices
// (row × 8 + column) and cell sets 64-bit masks; positions are in the stage's units.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/math.hpp"

namespace themes::lumen {

inline constexpr int BOARD_GRID = 8;
inline constexpr float BOARD_STEP = 74.0f;
inline constexpr float BOARD_CELL = 72.0f;
inline constexpr float FULL_LAMP_STRENGTH = 1.0f;
inline constexpr float DIM_LAMP = 0.52f;
// A cluster's light stands at most this far from the member cell nearest its mean.
inline constexpr float CLUSTER_OFFSET_LIMIT = 0.36f * BOARD_CELL;

constexpr std::uint64_t cell_bit(int index) {
  return std::uint64_t{1} << index;
}
// The centre of a cell of the board whose top-left corner is `board`.
engine::Vector2 board_cell_center(engine::Vector2 board, int index);

// One group of lamp cells that touch side to side.
struct LumenCluster {
  int size = 0;
  engine::Vector2 center;  // where its board light stands
  std::uint64_t cells = 0;
  int seed = 0;  // the lowest member index; the cluster grows from it
  float strength = 0.0f;
  float priority = 0.0f;
};

// The clusters of `lamps` (`dim` marks the dim ones), grown breadth first from each lowest free
// cell with neighbours left, right, up, down; highest priority first, near-equal priorities by
// the lower seed.
std::vector<LumenCluster> build_clusters(std::uint64_t lamps, std::uint64_t dim,
                                         engine::Vector2 board);
// Two priorities within 0.00001 × max(1, priority) rank as equal.
bool ranks_before(const LumenCluster& a, const LumenCluster& b);

struct LampLight {
  float energy = 0.0f;
  float radius = 0.0f;
};
// A lit cluster of `size` cells at `strength`, under combo power C and wetness W.
LampLight cluster_light(int size, float strength, float combo_power, float wetness);

// The held lamp at descent d (0 lifted, 1 down), from its lifted light toward the light a board
// cluster of its cells gets.
struct HeldLampLight {
  float height = 0.0f;
  float energy = 0.0f;
  float radius = 0.0f;
};
HeldLampLight held_lamp_light(int cells, float strength, float combo_power, float wetness,
                              float descent);
// The contact shadow under one held cell: its offset from the cell centre and the scale of its
// 128-texel glow, both before the piece's own scale, and its alpha factor over the base alpha.
struct ContactShadow {
  engine::Vector2 offset;
  engine::Vector2 scale;
  float alpha = 1.0f;
};
ContactShadow contact_shadow(float descent);

// The fill a dark block at `cell` takes toward its nearest lamp: a side neighbour before a
// corner one, a full lamp before a dim one, else the lower index. None without a lamp around it.
struct EdgeFill {
  int dx = 0;  // toward the lamp's column
  int dy = 0;  // toward the lamp's row
  float alpha = 0.0f;
};
std::optional<EdgeFill> edge_fill_for(int cell, std::uint64_t lamps, std::uint64_t dim);
// Eight directions, one key each, for the fills' shared materials.
constexpr int edge_direction_key(int dx, int dy) {
  return (dy + 1) * 3 + (dx + 1);
}

// A rectangle of board cells: `columns` × `rows` of them from its top-left cell `first`.
struct CellBlock {
  int first = 0;
  int columns = 1;
  int rows = 1;
  bool operator==(const CellBlock&) const = default;
};
// The cells of `mask` as rectangles, top to bottom: each row's runs of side-by-side cells, a run
// joined to the one above it when both span the same columns. Every cell lies in exactly one.
std::vector<CellBlock> cell_blocks(std::uint64_t mask);

// How much a clearing cell pulls the sweep light at `clock`, for its window [start, end).
float clear_pulse_weight(double clock, double start, double end);
struct SweepLight {
  float energy = 0.0f;
  float radius = 0.0f;
};
SweepLight sweep_light(float weight, bool reduced_motion);
// The share of the way the sweep light closes on its target in a step of `delta`.
float sweep_follow(double delta);
inline constexpr float SWEEP_MIN_WEIGHT = 0.002f;

// The landing hand-off's weight: 1 when it begins, 0 once it has run.
float handoff_weight(double age);
inline constexpr float HANDOFF_CLUSTER_SHARE = 0.40f;
inline constexpr float HANDOFF_PULL = 0.42f;

// The raised shadows of a held lamp: every dark block's top face projected from the held light
// onto the floor, shrinking back toward the blocks as the lamp comes down.
struct ShadowProjection {
  float factor = 0.0f;   // a block top d from the light's foot lands d × factor from it
  float quad = 0.0f;     // side of a shadow quad
  float opacity = 0.0f;
};
inline constexpr float RAISED_MAX_REACH = 340.0f;
inline constexpr float RAISED_PROJECTION = 158.0f / (158.0f - 41.0f);
ShadowProjection shadow_projection(float descent, float cell_size = BOARD_CELL);

}  // namespace themes::lumen
