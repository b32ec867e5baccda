#pragma once
// The stage backdrop's rectangle: the full-screen quad the stage material is drawn on, minus a
// hole where the board's opaque frame is sure to paint over it. A full-screen shader costs
// every pixel it covers on a software rasteriser; the pixels under the frame are never seen.

#include <optional>

#include "engine/render/simple_controls.hpp"

namespace themes {

class StageBackdropRect final : public engine::ColorRect {
 public:
  StageBackdropRect() = default;

  // The part of the rectangle left undrawn, in its own coordinates; nullopt draws it whole. A
  // hole that does not lie wholly inside the rectangle is ignored.
  void set_hole(std::optional<engine::Rect2> hole);
  const std::optional<engine::Rect2>& hole() const { return hole_; }

 protected:
  void _draw() override;

 private:
  std::optional<engine::Rect2> hole_;
};

}  // namespace themes
