#pragma once
// The effects' textured spots as their tests read them: a texture stretched over a rectangle,
// whether drawn as the rectangle or as a glow spot's outline round the glow's rim.

#include <algorithm>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "engine/render/canvas_drawing.hpp"
#include "engine/render/draw_commands.hpp"

namespace line_clears::testing {

struct DrawnSpot {
  engine::Rect2 rect;
  engine::Color modulate;
  std::shared_ptr<engine::Texture> texture;
};

inline std::optional<DrawnSpot> as_drawn_spot(const engine::DrawCommandBody& body) {
  if (const auto* rect = std::get_if<engine::TextureRectCommand>(&body))
    return DrawnSpot{rect->rect, rect->modulate, rect->texture};
  const auto* mesh = std::get_if<engine::MeshCommand>(&body);
  if (mesh == nullptr || !mesh->texture || mesh->points.size() < 3 ||
      mesh->uvs.size() != mesh->points.size() || mesh->colors.empty())
    return std::nullopt;
  // The rectangle the outline's mapping stretches the whole texture over.
  engine::Vector2 lo = mesh->points[0], hi = lo, uv_lo = mesh->uvs[0], uv_hi = uv_lo;
  for (std::size_t i = 1; i < mesh->points.size(); ++i) {
    lo = {std::min(lo.x, mesh->points[i].x), std::min(lo.y, mesh->points[i].y)};
    hi = {std::max(hi.x, mesh->points[i].x), std::max(hi.y, mesh->points[i].y)};
    uv_lo = {std::min(uv_lo.x, mesh->uvs[i].x), std::min(uv_lo.y, mesh->uvs[i].y)};
    uv_hi = {std::max(uv_hi.x, mesh->uvs[i].x), std::max(uv_hi.y, mesh->uvs[i].y)};
  }
  const engine::Vector2 size = (hi - lo) / (uv_hi - uv_lo);
  return DrawnSpot{engine::Rect2(lo - uv_lo * size, size), mesh->colors[0], mesh->texture};
}

inline std::vector<DrawnSpot> drawn_spots(const engine::CanvasDrawing& item) {
  std::vector<DrawnSpot> out;
  for (const engine::DrawCommand& command : item.draw_commands())
    if (const std::optional<DrawnSpot> spot = as_drawn_spot(command.body)) out.push_back(*spot);
  return out;
}

}  // namespace line_clears::testing
