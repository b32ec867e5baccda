/*
 * Builds the white radial gradient that spots tint and stretch, either fresh at a chosen size or
 * as one shared texture.
 */
#include "feedback/line_clears/lettering/lettering_glow.hpp"

#include "engine/render/gradient.hpp"

namespace line_clears {

std::shared_ptr<engine::Texture> make_lettering_glow(int size) {
  engine::Gradient gradient;
  // draw_glow_rings repeats these stops by hand, so a change here has to be made there too.
  gradient.stops = {{0.0f, {1, 1, 1, 1.0f}},
                    {0.23f, {1, 1, 1, 0.58f}},
                    {0.58f, {1, 1, 1, 0.16f}},
                    {1.0f, {1, 1, 1, 0.0f}}};
  std::shared_ptr<engine::Texture> glow = engine::make_gradient_texture(
      gradient, size, size, engine::GradientFill::Radial, {0.5f, 0.5f}, {1.0f, 0.5f});
  // Spots of it alternate with flat sparks and crests in every effect.
  glow->set_shares_atlas(true);
  return glow;
}

std::shared_ptr<engine::Texture> lettering_glow() {
  // Created on the first call and held until the process ends.
  static const std::shared_ptr<engine::Texture> glow = make_lettering_glow(GLOW_SIZE);
  return glow;
}

}  // namespace line_clears
