#include "themes/stage/clay_well_rect.hpp"

#include <algorithm>
#include <utility>

#include "themes/zudev/materials_2d/clay_art.hpp"

namespace themes {

std::vector<engine::Rect2> rectangles_around(engine::Rect2 area,
                                             const std::vector<engine::Rect2>& holes) {
  const float top = area.position.y, bottom = area.end().y;
  std::vector<float> edges{top, bottom};
  for (const engine::Rect2& hole : holes) {
    edges.push_back(std::clamp(hole.position.y, top, bottom));
    edges.push_back(std::clamp(hole.end().y, top, bottom));
  }
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  std::vector<engine::Rect2> parts;
  std::vector<std::pair<float, float>> spans;
  for (std::size_t band = 0; band + 1 < edges.size(); ++band) {
    const float from = edges[band], to = edges[band + 1];
    spans.clear();
    for (const engine::Rect2& hole : holes) {
      if (hole.position.y <= from && hole.end().y >= to && hole.size.x > 0)
        spans.emplace_back(hole.position.x, hole.end().x);
    }
    std::sort(spans.begin(), spans.end());
    float x = area.position.x;
    for (const auto& [left, right] : spans) {
      if (left > x)
        parts.emplace_back(engine::Vector2(x, from),
                           engine::Vector2(std::min(left, area.end().x) - x, to - from));
      x = std::max(x, right);
    }
    if (area.end().x > x)
      parts.emplace_back(engine::Vector2(x, from), engine::Vector2(area.end().x - x, to - from));
  }
  // A band whose parts all came out empty leaves nothing.
  std::erase_if(parts, [](const engine::Rect2& r) { return !(r.size.x > 0 && r.size.y > 0); });
  return parts;
}

std::vector<engine::Rect2> floors_shared_by(engine::Vector2 rest, engine::Vector2 corner,
                                            const engine::Transform2D& to_screen) {
  const float scale = to_screen.get_scale().x;
  if (!(scale > 0.0f)) return {};
  const float inset = 2.0f / scale;
  const std::array<engine::Rect2, 64> resting = ClayArt::hollow_floors(rest);
  const std::array<engine::Rect2, 64> shaken = ClayArt::hollow_floors(corner);
  std::vector<engine::Rect2> shared;
  for (std::size_t i = 0; i < resting.size(); ++i) {
    const engine::Rect2 both = resting[i].intersection(shaken[i]).grow(-inset);
    if (both.size.x > 0 && both.size.y > 0) shared.push_back(both);
  }
  return shared;
}

void ClayWellRect::_draw() {
  const engine::Color white(1, 1, 1, 1);
  if (holes_.empty()) {
    draw_rect(area_, white);
    return;
  }
  for (const engine::Rect2& part : rectangles_around(area_, holes_)) draw_rect(part, white);
}

}  // namespace themes
