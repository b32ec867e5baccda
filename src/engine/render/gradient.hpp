#pragma once
// Colour gradients with stops, and textures baked from them (linear or radial).

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/texture.hpp"

namespace engine {

struct Gradient {
  // Offsets in 0..1, any order; sampling sorts them.
  std::vector<std::pair<float, Color>> stops{{0.0f, Color(0, 0, 0, 1)}, {1.0f, Color(1, 1, 1, 1)}};
  // Linear interpolation between the neighbouring stops; clamps outside them.
  Color sample(float offset) const;
};

enum class GradientFill { Linear, Radial };

// `from` and `to` are in normalised texture space: for linear fills the gradient runs from
// `from` (offset 0) to `to` (offset 1); for radial fills `from` is the centre and the distance
// to `to` is offset 1.
std::shared_ptr<Texture> make_gradient_texture(const Gradient& gradient, int width, int height,
                                               GradientFill fill = GradientFill::Linear,
                                               Vector2 from = {0, 0}, Vector2 to = {1, 0});

}  // namespace engine
