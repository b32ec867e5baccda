#pragma once
// Colours of the liquid-crystal panel that other parts of the game borrow.

#include "themes/shared/board_look.hpp"

namespace themes {

inline constexpr Color LCD_SHADE = rgb(0x51483C);  // seam colour at strength 0
inline constexpr Color LCD_HOT = rgb(0xFFF2B8);    // a lit LCD cell

}  // namespace themes
