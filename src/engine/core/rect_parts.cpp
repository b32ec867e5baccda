/*
 * Clips the hidden rectangles to the area, slices the area into horizontal bands at their edges,
 * then sweeps each band from left to right and emits the gaps.
 */
#include "engine/core/rect_parts.hpp"

#include <algorithm>
#include <utility>

namespace engine {

std::vector<Rect2> uncovered_parts(const Rect2& area, std::span<const Rect2> hidden) {
  const float left = area.position.x, right = area.end().x;
  const float top = area.position.y, bottom = area.end().y;
  std::vector<Rect2> holes;
  for (const Rect2& h : hidden) {
    const float x0 = std::max(h.position.x, left), x1 = std::min(h.end().x, right);
    const float y0 = std::max(h.position.y, top), y1 = std::min(h.end().y, bottom);
    if (x1 > x0 && y1 > y0) holes.emplace_back(x0, y0, x1 - x0, y1 - y0);
  }
  std::vector<float> cuts{top, bottom};
  for (const Rect2& h : holes) {
    cuts.push_back(h.position.y);
    cuts.push_back(h.end().y);
  }
  std::sort(cuts.begin(), cuts.end());
  cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
  std::vector<Rect2> parts;
  for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
    const float y0 = cuts[i], y1 = cuts[i + 1];
    std::vector<std::pair<float, float>> spans;
    for (const Rect2& h : holes) {
      // Bands end at every hole's edges, so a hole either spans a band whole or misses it.
      if (h.position.y <= y0 && h.end().y >= y1) spans.emplace_back(h.position.x, h.end().x);
    }
    std::sort(spans.begin(), spans.end());
    float x = left;
    for (const auto& [x0, x1] : spans) {
      if (x0 > x) parts.emplace_back(x, y0, x0 - x, y1 - y0);
      // The maximum keeps x from moving back when a span lies inside an earlier one: spans 0 to 8
      // and 2 to 5 leave x at 8.
      x = std::max(x, x1);
    }
    if (right > x) parts.emplace_back(x, y0, right - x, y1 - y0);
  }
  return parts;
}

}  // namespace engine
