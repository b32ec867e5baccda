/*
 * Turns the board and tray edges into the calm band, taking at each end whichever limit lies lower
 * on the screen.
 */
#include "themes/shared/background_clarity.hpp"

#include <algorithm>

namespace themes {

ClarityHeights clarity_heights(float board_top, float tray_top) {
  return {std::max(board_top + 594.0f, tray_top - 170.0f),
          std::max(board_top + 608.0f, tray_top - 28.0f)};
}

engine::Vector2 clarity_band(float upper_screen, float lower_screen) {
  return {upper_screen, std::max(upper_screen + CLARITY_MIN_SPAN, lower_screen)};
}

}  // namespace themes
