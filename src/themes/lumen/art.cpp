/*
 * Sorts tints into full, dim and dark lamps and packs the result into colour channels.
 */
#include "themes/lumen/art.hpp"

#include <algorithm>
#include <cmath>

namespace themes {

float LumenTheme::lamp_strength(Color tint) {
  constexpr float kSame = 0.00001f;
  const Color dim = DIM_LAMP_TINT;
  // Tested before the brightness rule, because the dim grey falls short of 0.90 and would count as
  // dark.
  if (std::abs(tint.r - dim.r) <= kSame && std::abs(tint.g - dim.g) <= kSame &&
      std::abs(tint.b - dim.b) <= kSame && std::abs(tint.a - dim.a) <= kSame) {
    return DIM_LAMP_STRENGTH;
  }
  return std::min({tint.r, tint.g, tint.b}) >= 0.90f ? 1.0f : 0.0f;
}

Color LumenTheme::encoded_tile_color(Color tint) {
  const float strength = lamp_strength(tint);
  return {strength > 0.0f ? strength : tint.r, 1.0f, 0.0f, tint.a};
}

}  // namespace themes
