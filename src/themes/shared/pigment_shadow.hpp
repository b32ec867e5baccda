#pragma once

#include "themes/shared/board_look.hpp"

namespace themes {

// The shade of a pigment colour: same hue and alpha, saturation raised by 0.12 (at most 1),
// value scaled by `value`. A grey (hue 0) gives a faint red.
Color _pigment_shadow(const Color& color, float value);

// The look's middle colour, `top` and `bottom` half and half: the base of receiver shadows.
Color look_middle_color(const BoardLook& look);

}  // namespace themes
