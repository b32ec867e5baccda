#pragma once
// Pure 2D geometry for tessellation: polygon triangulation and rounded-rectangle contours.

#include <array>
#include <span>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

// Signed area, positive for counter-clockwise in y-up (clockwise on screen, y down).
float polygon_signed_area(std::span<const Vector2> points);

// Ear-clipping triangulation of a simple polygon of either winding, concave allowed. Returns
// index triples; a degenerate polygon yields what could be triangulated (never loops forever).
std::vector<int> triangulate_polygon(std::span<const Vector2> points);

// Outline of a rectangle with per-corner radii (top-left, top-right, bottom-right,
// bottom-left), clockwise on screen starting at the top-left arc. Radii are clamped so
// neighbouring corners never overlap. Every corner gets exactly `segments` + 1 points (all at
// the corner for a zero radius) so contours of one rect at two sizes match point for point.
std::vector<Vector2> rounded_rect_contour(const Rect2& rect, std::array<float, 4> radii,
                                          int segments);

// The chords a rounded rectangle's corners get when none are asked for: by the largest radius
// (or feather) on screen, in pixels.
int corner_segments_for(float screen_radius);

// The fewest chords that follow an arc of `radius` over `degrees` with none further than
// `max_sagitta` (radius units) from it: a chord over angle a strays r (1 - cos(a / 2)).
int arc_chords_for(float radius, float degrees, float max_sagitta);

// Whether a triangle in framebuffer pixels holds the centre of some pixel, or lies within
// `margin` pixels of one. The rasteriser colours only the pixels whose centre a triangle holds:
// a sliver between the rows of centres (a thin strip, a corner's last chord) draws nothing.
bool may_hold_pixel_centre(Vector2 a, Vector2 b, Vector2 c, float margin);

// Radii scaled down uniformly so the sums on every side fit the rect.
std::array<float, 4> fit_corner_radii(const Rect2& rect, std::array<float, 4> radii);

}  // namespace engine
