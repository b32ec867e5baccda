#pragma once
// Where the key lamp's shadow map lies: an orthographic box along the lamp's direction around
// what the camera sees out to the shadow distance, trimmed to the casters' footprint and made
// square so shadow texels are square in the world. Pure maths, no GL.

#include <optional>

#include "engine/core/math3d.hpp"

namespace engine {

struct ShadowBox {
  Transform3D light_view;        // world to lamp space (the lamp looks along its -z)
  Projection projection;         // lamp space to clip space
  Projection world_to_map;       // world to (u, v, depth) in 0..1
  float side = 0.0f;             // world units across the map
  float depth_range = 0.0f;      // world units from the map's near to its far plane
};

// Null when nothing can cast a shadow into the view.
std::optional<ShadowBox> fit_shadow_box(const OrthographicView& camera, Vector3 light_direction,
                                        float max_distance, const AABB& casters);

}  // namespace engine
