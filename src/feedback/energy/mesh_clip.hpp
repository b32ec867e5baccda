#pragma once
// Cuts a triangle mesh down to the side of a line where a linear function is at most 0, or
// around a rectangle: the glow layers stop where their shaders can no longer add anything, or
// where what is drawn over them hides them.

#include <vector>

#include "engine/core/math.hpp"

namespace feedback::energy {

// Keeps of the triangles (`indices` into `points`) the parts where gradient . p + offset <= 0.
// A point added on an edge is shared by both triangles along that edge, so the mesh still
// draws every kept pixel once.
void clip_mesh(std::vector<engine::Vector2>& points, std::vector<int>& indices,
               engine::Vector2 gradient, float offset);

// Leaves out of the triangles what lies inside `hole` (an upright rectangle): the rest is cut
// into the parts left of it, right of it, above it and below it.
void cut_out_rect(std::vector<engine::Vector2>& points, std::vector<int>& indices,
                  engine::Rect2 hole);

}  // namespace feedback::energy
