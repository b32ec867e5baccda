#pragma once
// Discs and arcs drawn with the chords `curve_detail` picks for their size and opacity: the
// engine's own shapes at full detail, fewer chords where a faint or small piece cannot show them.

#include "engine/render/canvas_item.hpp"

namespace feedback {

// The filled, smooth-edged disc of `draw_circle`.
void draw_fitted_disc(engine::CanvasItem& canvas, engine::Vector2 centre, float radius,
                      engine::Color color);

// An antialiased arc of at most `points` points from `from` to `to` radians.
void draw_fitted_arc(engine::CanvasItem& canvas, engine::Vector2 centre, float radius, float from,
                     float to, int points, engine::Color color, float width);

}  // namespace feedback
