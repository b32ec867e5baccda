/*
 * Swaps a flagged tile's colour for the orange accent, keeping its alpha.
 */
#include "themes/shared/tile_render_color.hpp"

#include <algorithm>

namespace themes {

Color relief_accent_color(Color color) {
  // Luminance 0.47 gives shade 0.5; below 0.376 the floor of 0.40 holds, so dark pieces still show
  // orange.
  const float shade = std::clamp(color.luminance() / 0.94f, 0.40f, 1.08f);
  return {RELIEF_ACCENT_INK.r * shade, RELIEF_ACCENT_INK.g * shade, RELIEF_ACCENT_INK.b * shade,
          color.a};
}

Color tile_render_color(bool relief_look, bool relief_accent, Color color) {
  return relief_look && relief_accent ? relief_accent_color(color) : color;
}

}  // namespace themes
