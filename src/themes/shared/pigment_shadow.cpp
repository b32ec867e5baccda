/*
 * Derives shadow colours from look colours.
 */
#include "themes/shared/pigment_shadow.hpp"

#include <algorithm>

namespace themes {

Color _pigment_shadow(const Color& color, float value) {
  // The cap keeps strong colours in range: saturation 0.95 gives 1, not 1.07.
  return Color::from_hsv(color.get_h(), std::min(1.0f, color.get_s() + 0.12f),
                         color.get_v() * value, color.a);
}

Color look_middle_color(const BoardLook& look) {
  return look.top.lerp(look.bottom, 0.5f);
}

}  // namespace themes
