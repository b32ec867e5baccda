#pragma once
// The water clear's pools: up to three pools of water flow across a sheet behind the word along
// a path of their own for each tier, and droplets leave their rims. The sheet shader, the
// lettering shader and the droplets all read this one state, so that lettering, sheet and
// droplets move as one body of water. Pure and stateless: the state follows from tier and phase.
//
// Sheet space runs from −1 to 1 across the sheet on both axes, y downwards.

#include <array>
#include <vector>

#include "engine/core/math.hpp"

namespace line_clears::water {

using engine::Color;
using engine::Vector2;

// Entries 0 to 2: the pools (centre x, centre y, half-width, half-height); entry 3: their
// rotations in radians, then 0. A pool a tier does not use stays zero.
using FlowState = std::array<std::array<float, 4>, 4>;

inline constexpr std::array<std::uint32_t, 8> WATER_TONES = {
    0x5CEBFF, 0x69E6D7, 0x58C3FF, 0x81B7FF, 0x83FFD9, 0x578AFF, 0x67E9FF, 0xA8F0FF};
inline constexpr std::array<double, 8> SHEET_TIME = {0.83, 1.08, 1.25, 1.44, 1.57, 1.72, 1.93, 2.19};
inline constexpr std::array<int, 8> DROPS = {5, 7, 10, 13, 17, 20, 25, 30};
inline constexpr std::array<std::array<float, 2>, 8> EMISSION_WINDOWS = {{{0.20f, 0.57f},
                                                                          {0.44f, 0.73f},
                                                                          {0.17f, 0.71f},
                                                                          {0.21f, 0.74f},
                                                                          {0.37f, 0.70f},
                                                                          {0.35f, 0.69f},
                                                                          {0.36f, 0.77f},
                                                                          {0.50f, 0.81f}}};
// The pools droplets leave from, by tier.
const std::vector<int>& emission_patches(int tier);

Color water_tone(int tier);

struct WaterFlow {
  static FlowState sample(int tier, float phase);
  // A point on a pool's rim: 0.83 of its half-sizes out along `angle`, turned by its rotation.
  static Vector2 rim(const FlowState& state, int patch, float angle);
  // The box round the pools that have a size, in sheet space and cut to the sheet: the sheet
  // shows water only inside its pools (past a pool's edge neither depth nor rim is left), so
  // every pixel of the sheet outside this box is clear. Empty without a pool.
  static engine::Rect2 wet_bounds(const FlowState& state);
};

struct Droplet {
  int patch = 0;
  float angle = 0.0f;    // on the pool's rim, before its rotation
  float release = 0.0f;  // the flow phase at which it leaves
  Vector2 origin;        // where it leaves, sheet space
  Vector2 drift;         // its flight, at most 0.59 long
  float size = 0.0f;     // radius in units
  float tint = 0.0f;     // how much its colour is lightened
};

std::vector<Droplet> prepare_droplets(int tier);

// One droplet at the sheet's local phase: where it shows and how strongly. Before its release
// it rides its pool's rim in `current`; `visible` is false below the cut-off.
struct DropletSpot {
  bool visible = false;
  Vector2 point;  // sheet space
  float radius = 0.0f;
  float intensity = 0.0f;
};
DropletSpot droplet_at(const Droplet& droplet, const FlowState& current, float local_phase,
                       float fade);

// The sheet and the lettering's share of one pose.
struct SheetPose {
  float flow_phase = 0.0f;  // clamped to 0..1
  float local_phase = 0.0f;  // not clamped
  float push = 0.0f;
  float fade = 0.0f;  // of the sheet's strength
  Vector2 size;       // units
  float strength = 0.0f;
  float title_force = 0.0f;
  float combo_force = 0.0f;
};
// `time` is the age less the word time, `end` the effect's lifetime, `caption_edge` half the
// scaled title width plus 19.
SheetPose sheet_pose(int tier, double age, double time, double end, float caption_edge,
                     float board_width);

}  // namespace line_clears::water
