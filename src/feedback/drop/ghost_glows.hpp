#pragma once
// The glows of the clear ghosts shown as pictures, drawn by one item just below the ghosts: one
// run of soft shapes for all of them, and the pictures above in one run of quads, where a glow
// under each picture would break the ghosts into two draws each. A glow follows its ghost's
// place, scale, turn and colour multiplier every frame while any ghost shows a picture.

#include <functional>

#include "engine/render/canvas_item.hpp"

namespace feedback {

class GhostGlows : public engine::Node2D {
 public:
  GhostGlows();
  // Draws the glows into the item; false when no ghost shows a picture (the item rests).
  using Source = std::function<bool(engine::CanvasDrawing&)>;
  void set_source(Source source);
  // A ghost began to show a picture: redraw every frame from now on.
  void wake();

 protected:
  void _process(double delta) override;
  void _draw() override;

 private:
  Source source_;
  bool drew_any_ = false;
};

}  // namespace feedback
