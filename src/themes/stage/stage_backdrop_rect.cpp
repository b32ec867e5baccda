#include "themes/stage/stage_backdrop_rect.hpp"

#include <vector>

namespace themes {

void StageBackdropRect::set_hole(std::optional<engine::Rect2> hole) {
  if (hole_ == hole) return;
  hole_ = hole;
  queue_redraw();
}

void StageBackdropRect::_draw() {
  const engine::Vector2 size = get_size();
  const engine::Color color = get_color();
  if (!hole_ || hole_->size.x <= 0 || hole_->size.y <= 0 || hole_->position.x <= 0 ||
      hole_->position.y <= 0 || hole_->end().x >= size.x || hole_->end().y >= size.y) {
    draw_rect({{}, size}, color);
    return;
  }
  // Four trapezoids between the outer edge and the hole. Neighbours share their corner points
  // exactly, so every pixel outside the hole is drawn once and none twice.
  const engine::Vector2 outer[4] = {{0, 0}, {size.x, 0}, size, {0, size.y}};
  const engine::Vector2 inner[4] = {hole_->position, {hole_->end().x, hole_->position.y},
                                    hole_->end(), {hole_->position.x, hole_->end().y}};
  std::vector<engine::Vector2> points, uvs;
  for (int i = 0; i < 4; ++i) {
    points.push_back(outer[i]);
    points.push_back(inner[i]);
  }
  for (const engine::Vector2 p : points) uvs.push_back(p / size);
  std::vector<int> indices;
  for (int i = 0; i < 4; ++i) {
    const int o0 = 2 * i, i0 = o0 + 1, o1 = (o0 + 2) % 8, i1 = o1 + 1;
    for (int k : {o0, o1, i1, o0, i1, i0}) indices.push_back(k);
  }
  const std::vector<engine::Color> colors(points.size(), color);
  draw_mesh(points, uvs, colors, indices);
}

}  // namespace themes
