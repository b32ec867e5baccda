#pragma once
// `PlacementGhost`: the drop projection of the held piece, drawn at drawing order 8. The state
// and the per-look choice live in the pure model; this node only paints the marks.

#include <functional>
#include <span>

#include "engine/render/canvas_item.hpp"
#include "engine/render/shader_material.hpp"
#include "feedback/ghost_marks.hpp"
#include "feedback/placement_ghost_model.hpp"

namespace feedback {

class PlacementGhost : public engine::Node2D {
 public:
  static constexpr int Z_INDEX = 8;

  PlacementGhost();

  // The look's ghost inputs; set before projecting.
  void set_look(const GhostLook& look) { look_ = look; }
  const GhostLook& look() const { return look_; }

  // The preview update's call for a legal target; does nothing when nothing changed.
  void project(const board::Shape& shape, board::Cell target, engine::Vector2 board_origin,
               engine::Color color);
  void clear_projection();

  // The toybox stage draws that look's projection itself.
  using ToyboxProjection =
      std::function<void(engine::CanvasItem&, std::span<const engine::Rect2>, engine::Color)>;
  void set_toybox_projection(ToyboxProjection draw) { toybox_projection_ = std::move(draw); }

  const PlacementGhostModel& model() const { return model_; }

 protected:
  void _process(double delta) override;
  void _draw() override;

 private:
  // The glass and plush looks draw each cell as one quad of a shader rather than three or four
  // style boxes.
  void choose_cell_shader();
  bool draw_shaded_cells(const GhostMarks& marks);

  PlacementGhostModel model_;
  GhostLook look_;
  ToyboxProjection toybox_projection_;
  std::shared_ptr<engine::ShaderMaterial> cells_;
};

}  // namespace feedback
