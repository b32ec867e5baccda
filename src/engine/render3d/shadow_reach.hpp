#pragma once
// Which part of a picture a change in the shadow map can reach: the points of a receiver whose
// shadow lookups read a rectangle of the map. Pure maths, no GL.

#include <vector>

#include "engine/core/math3d.hpp"

namespace engine {

// The corners of the piece of `box` that lies over map rectangle u0..u1, v0..v1 (map units,
// 0..1) of `world_to_map`, in world space; empty when none of the box does. The map is an
// orthographic one, so the piece is convex and these corners bound it.
std::vector<Vector3> box_over_map_rect(const Projection& world_to_map, const AABB& box, float u0,
                                       float v0, float u1, float v1);

}  // namespace engine
