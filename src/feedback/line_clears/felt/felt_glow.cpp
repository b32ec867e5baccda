#include "feedback/line_clears/felt/felt_glow.hpp"

#include "engine/render/gradient.hpp"

namespace line_clears::felt {

std::shared_ptr<engine::Texture> felt_glow() {
  static const std::shared_ptr<engine::Texture> glow = [] {
    // The stops of the lettering glow.
    engine::Gradient gradient;
    gradient.stops = {{0.0f, {1, 1, 1, 1.0f}},
                      {0.23f, {1, 1, 1, 0.58f}},
                      {0.58f, {1, 1, 1, 0.16f}},
                      {1.0f, {1, 1, 1, 0.0f}}};
    return engine::make_gradient_texture(gradient, FELT_GLOW_SIZE, FELT_GLOW_SIZE,
                                         engine::GradientFill::Radial, {0.5f, 0.5f}, {1.0f, 0.5f});
  }();
  return glow;
}

}  // namespace line_clears::felt
