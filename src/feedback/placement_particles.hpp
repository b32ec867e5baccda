#pragma once
// The sparks that burst from the outer edges of a freshly placed piece, and the ring of a
// placement that cleared nothing. The plan is pure data; `emit` hands it to the juice layer.

#include <optional>
#include <span>
#include <vector>

#include "engine/core/math.hpp"
#include "feedback/juice_fx.hpp"
#include "themes/shared/board_look.hpp"

namespace feedback {

inline constexpr float SPARK_EMITTER_DISTANCE = 31.0f;  // from the cell centre to its edge
inline constexpr float SPARK_POWER_PLAIN = 1.35f;
inline constexpr float SPARK_POWER_CLEAR = 0.95f;

struct SparkEmitter {
  Vector2 origin;
  Vector2 direction;  // unit, outward
};

struct PlacementParticlePlan {
  std::vector<SparkEmitter> emitters;  // per cell: left, right, up, down open sides
  int spark_count = 0;                 // dealt round-robin over the emitters
  float power = SPARK_POWER_PLAIN;
  Color tint;
  std::optional<RingRequest> ring;  // only when nothing was cleared

  // The emitter spark i leaves from.
  const SparkEmitter& emitter_for_spark(int i) const {
    return emitters[static_cast<std::size_t>(i) % emitters.size()];
  }
};

// Cells outside the board and repeated cells are ignored, so a stray index cannot wrap into a
// neighbouring row or count twice.
PlacementParticlePlan placement_particle_plan(std::span<const int> indices, Color tint, int lines,
                                              Vector2 board_origin);

// One single-spark burst per spark along its emitter, then the ring.
void emit_placement_particles(const PlacementParticlePlan& plan, JuiceSink& sink);

// Whether the placement juice shows these sparks on a look: not where the look has its own
// impact (Glitch, Wasser, Relief, Zudev) or its juice ends earlier (Lumen, Retro, pencil, toybox).
bool look_has_placement_sparks(int look_id, const themes::BoardLook& look);

// `_placement_particles`.
void placement_particles(std::span<const int> indices, Color tint, int lines, Vector2 board_origin,
                         JuiceSink& sink);

}  // namespace feedback
