#pragma once
// Pen styles of the pencil look: 1 drawn pencil, 2 ballpoint in blue and black ink.

#include "themes/shared/board_look.hpp"

namespace themes {

inline constexpr int PENCIL_STYLE = 1;
inline constexpr int PEN_STYLE = 2;
inline constexpr Color PEN_INK = rgb(0x172AA8);
inline constexpr Color BLACK_PEN_INK = rgb(0x29272B);

constexpr bool is_pen(int style) {
  return style >= PEN_STYLE;
}

// The ballpoint style's palette, in place of the graphite colours.
inline constexpr Palette PEN_PALETTE{PEN_INK, BLACK_PEN_INK};

}  // namespace themes
