#pragma once
// Which edges of a closed occluder a shadow ray to a light can need. A ray from a pixel to a
// light outside the polygon that the polygon blocks leaves it last through an edge with the
// light on its outer side: an edge the light sees from its inner side never decides a shadow.
// A soft shadow aims at taps up to half the light's softness beside it, so an edge is left out
// only where the light lies that far and a pixel more inside its line. Pure geometry, no GL.

#include <vector>

#include "engine/core/math.hpp"

namespace engine {

// One flag per edge (from point i to point i + 1, the last back to the first): whether a shadow
// ray to `light` may need it. All of them while the light lies inside the polygon or within
// reach of its outline, and for polygons that cross themselves or have no area.
std::vector<bool> edges_a_light_can_need(const std::vector<Vector2>& polygon, Vector2 light,
                                         float softness);

}  // namespace engine
