#include "feedback/line_clears/lettering/lettering_glow.hpp"

#include "engine/render/gradient.hpp"

namespace line_clears {

std::shared_ptr<engine::Texture> make_lettering_glow(int size) {
  engine::Gradient gradient;
  gradient.stops = {{0.0f, {1, 1, 1, 1.0f}},
                    {0.23f, {1, 1, 1, 0.58f}},
                    {0.58f, {1, 1, 1, 0.16f}},
                    {1.0f, {1, 1, 1, 0.0f}}};
  return engine::make_gradient_texture(gradient, size, size, engine::GradientFill::Radial,
                                       {0.5f, 0.5f}, {1.0f, 0.5f});
}

std::shared_ptr<engine::Texture> lettering_glow() {
  static const std::shared_ptr<engine::Texture> glow = make_lettering_glow(GLOW_SIZE);
  return glow;
}

}  // namespace line_clears
