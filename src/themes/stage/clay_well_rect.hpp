#pragma once
// A rectangle of the clay wall in the stage backdrop's own units, drawn in whatever material it
// wears: the board's well over the backdrop's hole, and the copy of it whose sculpture the
// well reads back (ClayWellSculpt). In the backdrop's units, the wall program reads the same
// local positions as on the backdrop.

#include "engine/core/math.hpp"
#include "engine/render/canvas_item.hpp"

namespace themes {

class ClayWellRect final : public engine::Node2D {
 public:
  void set_area(engine::Rect2 area) {
    if (area == area_) return;
    area_ = area;
    queue_redraw();
  }
  engine::Rect2 area() const { return area_; }

 protected:
  void _draw() override { draw_rect(area_, engine::Color(1, 1, 1, 1)); }

 private:
  engine::Rect2 area_;
};

}  // namespace themes
