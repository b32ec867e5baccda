#include "feedback/nodes/fitted_curves.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "feedback/curve_detail.hpp"

namespace feedback {

using engine::Color;
using engine::Vector2;

void draw_fitted_disc(engine::CanvasItem& canvas, Vector2 centre, float radius, Color color) {
  if (radius <= 0.0f) return;
  const int n = curve_chords(radius + 0.5f, engine::kTau, color.a, 6, full_disc_chords(radius));
  std::vector<Vector2> points(static_cast<std::size_t>(n));
  // The very points `draw_circle` takes for the same count.
  for (int i = 0; i < n; ++i)
    points[static_cast<std::size_t>(i)] =
        centre + Vector2::from_angle(engine::kTau * i / n) * radius;
  canvas.draw_colored_polygon(points, color);
}

void draw_fitted_arc(engine::CanvasItem& canvas, Vector2 centre, float radius, float from, float to,
                     int points, Color color, float width) {
  const int chords = curve_chords(radius + 0.5f * width + 0.5f, to - from, color.a, 4, points - 1);
  canvas.draw_arc(centre, radius, from, to, chords + 1, color, width, true);
}

}  // namespace feedback
