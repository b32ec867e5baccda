#pragma once
// The sculpted board surface of the clay scene as a height field (a rounded well per cell
// between thin walls and a rim), and the receiver mesh built from it with the tray photo mapped
// on. Pure maths: the view, the crumbs and the asset generator share it.

#include "engine/core/math.hpp"
#include "engine/render3d/mesh.hpp"

namespace themes {

// Signed distance of `p` from a rectangle of half extents `half_size` centred on the origin,
// corners rounded by `r`: negative inside, zero on the outline.
float rounded_box(engine::Vector2 p, engine::Vector2 half_size, float r);

// Height (world y) of the board surface at world (x, z) = (p.x, p.y).
float board_height(engine::Vector2 p);

// Where the tray photo is sampled for a receiver vertex at (x, h, z): the vertex is first slid
// along the camera's view axis down to the well floors, so the photo lines up with the screen
// on the walls as on the floors.
engine::Vector2 receiver_uv(float x, float z, float h);

// The receiver grid: 81 x 81 vertices over the board and one cell pitch around it, normals
// straight up, 12,800 triangles wound counter-clockwise seen from above.
inline constexpr int kReceiverGrid = 81;
engine::MeshArrays receiver_arrays();

// The ground the board always hides, in world units: wherever a ray of the tilted camera
// crosses this box it has already met the board where its photo is opaque (the photo turns
// transparent 4.25 units out across and 4.58 along z). The board never moves nor opens, and the
// ground's relief keeps it below the wells, so the box holds in every picture.
engine::AABB ground_under_board();

}  // namespace themes
