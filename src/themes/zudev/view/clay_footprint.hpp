#pragma once
// The clay look's placement footprint: one soft, translucent shape in the held piece's colour
// over the cells where it would land, the union of one rounded square per cell with square
// corners wherever cells touch. One rectangle and one shader draw it, whatever the number of
// cells; each pixel takes the opacity of its distance to the nearest square, so overlapping
// squares show no edges of their own. Its local coordinates are layout coordinates.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/control.hpp"
#include "engine/render/shader_material.hpp"

namespace themes {

class ClayFootprint final : public engine::Control {
 public:
  static constexpr int MAX_BOXES = 12;
  static constexpr float RADIUS = 11.0f;
  static constexpr float HALF = 37.2f;  // half a square: neighbours overlap by 0.4 units
  static constexpr float GROW = 7.0f;   // the drawn rectangle beyond the boxes

  ClayFootprint();

  // Shows the footprint of `indices` (board cells, in the piece's order) in `colour`;
  // `cell_center` gives a cell's centre in layout units. The same cells in the same colour
  // change nothing.
  void project(const std::vector<int>& indices,
               const std::function<engine::Vector2(int)>& cell_center, engine::Color colour);
  void clear();

  std::vector<engine::Rect2> boxes;
  engine::Rect2 target_rect;
  std::string target_key;
  std::shared_ptr<engine::ShaderMaterial> footprint;
  int redraw_requests = 0;  // diagnostics and tests: how often it asked to be drawn again

 protected:
  void _draw() override;

 private:
  void _request_redraw();
};

// The corner radii of cell `cell` of `indices`: upper-left, upper-right, lower-left,
// lower-right; 0 where a neighbour touches.
std::array<float, 4> clay_footprint_radii(const std::vector<int>& indices, int cell);
// The footprint's opacity at layout point `point` for box centres and radii as the shader
// gets them (the first `count` boxes).
float clay_footprint_opacity(engine::Vector2 point, const std::vector<engine::Vector2>& centres,
                             const std::vector<std::array<float, 4>>& radii, int count);

}  // namespace themes
