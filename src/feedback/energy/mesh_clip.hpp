#pragma once
// Cuts a triangle mesh down to the side of a line where a linear function is at most 0: the
// glow layers stop where their shaders can no longer add anything.

#include <vector>

#include "engine/core/math.hpp"

namespace feedback::energy {

// Keeps of the triangles (`indices` into `points`) the parts where gradient . p + offset <= 0.
// A point added on an edge is shared by both triangles along that edge, so the mesh still
// draws every kept pixel once.
void clip_mesh(std::vector<engine::Vector2>& points, std::vector<int>& indices,
               engine::Vector2 gradient, float offset);

}  // namespace feedback::energy
