#pragma once
// Where the plain score heart's shader can change a pixel: how far its halo reaches this frame
// and a convex outline round the heart grown by that much. Drawn on that outline, the heart
// leaves out only pixels it would not have changed.

#include <vector>

#include "engine/core/math.hpp"
#include "themes/shared/clean_heart_reference.hpp"

namespace themes {

// How far past the heart's edge (in the shader's units, 1.22 pixels each) the halo stays at or
// above a quarter of a colour step, rounded up to a whole unit; 62 at most, where it ends.
float clean_heart_halo_reach(const CleanHeartParams& params);

// A convex polygon in the rectangle's pixels (top left 0, 0) holding every point within
// `reach` units of the heart.
std::vector<engine::Vector2> clean_heart_outline(float reach, engine::Vector2 canvas_size);

}  // namespace themes
