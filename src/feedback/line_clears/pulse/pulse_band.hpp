#pragma once
// The pulse's field drawn only in the strips where its ring can show: the rest of the field
// would blend to nothing, and every pixel left out is one the rasteriser does not shade.

#include <vector>

#include "engine/render/simple_controls.hpp"

namespace line_clears {

class PulseBand : public engine::ColorRect {
 public:
  // Strips in the field's own pixels, never overlapping (the field is blended once per pixel).
  void set_strips(std::vector<engine::Rect2> strips);
  const std::vector<engine::Rect2>& strips() const { return strips_; }

 protected:
  void _draw() override;

 private:
  std::vector<engine::Rect2> strips_;
};

}  // namespace line_clears
