#pragma once
// How the clay view fits the 2D layout: the render density of the offscreen picture, the
// display rectangle with its bleed, the picture's size in pixels and the orthographic camera
// that puts the 3D board exactly under the 2D board. Pure maths.

#include "engine/core/math.hpp"
#include "engine/core/math3d.hpp"

namespace themes {

struct ClayLayoutInput {
  engine::Vector2 logical_size;    // the game's logical layout, units
  engine::Vector2 board_position;  // top-left corner of cell 0, logical units
  float layout_scale = 1.0f;       // viewport units per logical unit
  float window_scale = 1.0f;       // horizontal scale of the game viewport to the window
  engine::Vector2 visible_size;    // the game's visible viewport rectangle
};

struct ClayLayout {
  float render_scale = 1.0f;     // offscreen pixels per logical unit
  engine::Rect2 display;         // where the picture is shown, logical units
  engine::Vector2i viewport;     // the offscreen picture, pixels
  engine::Vector2 backdrop_size;
  float camera_size = 1.0f;      // world units from the picture's top to its bottom
  engine::Transform3D camera;
};

// Window pixels per logical unit, bounded to 0.5 .. 2.25.
float clay_pixel_scale(float layout_scale, float window_scale);

ClayLayout clay_layout(const ClayLayoutInput& input);

// The camera's view as laid out, for projecting points.
engine::OrthographicView clay_camera_view(const ClayLayout& layout);

// Where the bodies that cast shadows can be while the layout stands: across the picture, from
// layout height `top` (the heart at the score) to `bottom` (the tray's foot), from a sunk
// body's bottom to a lifted piece's top. The lamp's shadow map is fitted to it.
engine::AABB clay_caster_reach(const ClayLayout& layout, engine::Vector2 logical_size, float top,
                               float bottom);

}  // namespace themes
