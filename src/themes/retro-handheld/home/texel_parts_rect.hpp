#pragma once
// A picture stretched over its rectangle as a TextureRect shows it, but drawn only in some of
// its texel rectangles: the rest is left to what lies below (see-through texels, or parts
// drawn by another item in another blend). Each part keeps the whole picture's map from texels
// to pixels, so every pixel it reaches reads the texel it would read from the whole.

#include <vector>

#include "engine/render/simple_controls.hpp"

namespace themes::retro {

class TexelPartsRect : public engine::TextureRect {
 public:
  // Texel rectangles of the texture, drawn in this order.
  void set_parts(std::vector<engine::Rect2> parts);
  const std::vector<engine::Rect2>& parts() const { return parts_; }

 protected:
  void _draw() override;

 private:
  std::vector<engine::Rect2> parts_;
};

}  // namespace themes::retro
