#pragma once
// A rectangle of the clay wall in the stage backdrop's own units, drawn in whatever material it
// wears: the board's well over the backdrop's hole, and the copy of it whose sculpture the
// well reads back (ClayWellSculpt). In the backdrop's units, the wall program reads the same
// local positions as on the backdrop. It may leave holes, where what lies below already shows
// the same pixels (the shaken well over the resting one).

#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/canvas_item.hpp"

namespace themes {

// Where the hollows' flat floors of the board at rest (its corner at `rest`, backdrop units)
// and of the board at `corner` meet, the same cell's: a pixel of the well there shows the same
// whichever board it belongs to, so the resting well's picture stands for the shaken one. Two
// screen pixels (`to_screen` the backdrop's transform) in from the floors' edges, so that the
// 2 x 2 blocks over which the rasteriser finds the relief's mipmap level lie on them too.
std::vector<engine::Rect2> floors_shared_by(engine::Vector2 rest, engine::Vector2 corner,
                                            const engine::Transform2D& to_screen);

class ClayWellRect final : public engine::Node2D {
 public:
  void set_area(engine::Rect2 area) {
    if (area == area_) return;
    area_ = area;
    queue_redraw();
  }
  engine::Rect2 area() const { return area_; }
  // Parts of the area it leaves undrawn.
  void set_holes(std::vector<engine::Rect2> holes) {
    if (holes == holes_) return;
    holes_ = std::move(holes);
    queue_redraw();
  }
  const std::vector<engine::Rect2>& holes() const { return holes_; }

 protected:
  void _draw() override;

 private:
  engine::Rect2 area_;
  std::vector<engine::Rect2> holes_;
};

}  // namespace themes
