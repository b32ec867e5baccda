#pragma once
// The shared stage's palettes: the look editions whose own top colour, bottom colour and accent
// the stage program holds as constants (res/themes/shared/stage.glsl, `palette`), so that no
// pixel reads them. A frame whose colours are any other (a look switch blending them) wears
// palette 0, which reads them as fed. Pure.

#include "engine/core/math.hpp"

namespace themes {

// The palette whose colours these exactly are, 0 for none. `quiet_top` and `quiet_bottom` are
// the clarity band's quiet colours, which the program then takes from the palette too.
int stage_palette(const engine::Color& top, const engine::Color& bottom,
                  const engine::Color& accent, const engine::Color& quiet_top,
                  const engine::Color& quiet_bottom);

// The palette of a look edition's own colours, settled (0 for a look without one).
int stage_palette(const engine::Color& top, const engine::Color& bottom,
                  const engine::Color& accent);

}  // namespace themes
