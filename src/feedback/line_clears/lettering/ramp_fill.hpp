#pragma once
// Small convex shapes of the clear progression (its seeds, its rosettes' petals and dots, its
// twinkles) drawn as the canvas draws an antialiased polygon, a core with a pixel-wide fringe
// around it, but in one triangle a side instead of three a side less two (a rosette in 107
// instead of 247): each triangle runs from a point inside to one side's outer edge and reads its
// coverage from a two-texel alpha ramp, the distance to that edge in pixels, clamped to full
// strength a pixel in. The ramp lives in the glyph atlas, so the shapes stay in the batch of the
// solid drawing around them.

#include <memory>
#include <span>

#include "engine/render/canvas_item.hpp"

namespace engine {
class Texture;
}

namespace line_clears {

// A two-texel alpha ramp, clear at texel 0 and full at texel 1: a linear read between their
// centres is the coverage. `coverage_ramp_u` is where to read it for a coverage of `pixels`.
const std::shared_ptr<engine::Texture>& coverage_ramp();
float coverage_ramp_u(float pixels);

// `points` convex, in the item's current drawing frame; `colors` one for all or one per point.
// With one per point the triangles meet at the middle of the diagonal from the first point,
// which the canvas's fan from that point colours as the mean of the diagonal's ends. Under a
// transform that does not scale both axes alike the canvas's own polygon is drawn instead.
void draw_ramp_convex(engine::CanvasItem& item, std::span<const engine::Vector2> points,
                      std::span<const engine::Color> colors);
void draw_ramp_convex(engine::CanvasItem& item, std::span<const engine::Vector2> points,
                      engine::Color color);
// A filled circle of as many sides as draw_circle gives it.
void draw_ramp_dot(engine::CanvasItem& item, engine::Vector2 center, float radius,
                   engine::Color color);

}  // namespace line_clears
