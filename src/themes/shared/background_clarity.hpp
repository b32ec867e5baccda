#pragma once
// Background clarity keeps the stretch between the board and the resting tray calm: a band of
// screen height, just above the tray, across which background detail gives way to the look's
// quiet colours. These are its numbers; the shader include `themes/shared/background_clarity`
// draws it. Pure.

#include "engine/core/math.hpp"

namespace themes {

// The band as normalised screen heights: x where it begins, y where it ends (0 at the top).
inline constexpr engine::Vector2 CLARITY_DEFAULT_BAND{0.72f, 0.85f};
// A band below the screen: everything fully present (a result screen's backdrop).
inline constexpr engine::Vector2 CLARITY_OFF_SCREEN_BAND{1.01f, 1.02f};
inline constexpr float CLARITY_MIN_SPAN = 0.018f;
// The tray top without any resting piece, as a fraction of the logical height.
inline constexpr float CLARITY_TRAY_FALLBACK = 0.82f;

// Where the band begins and ends in game units, from the board's top and the tray's top: it
// never begins above 4 units below the board (590 tall).
struct ClarityHeights {
  float upper = 0.0f;
  float lower = 0.0f;
};
ClarityHeights clarity_heights(float board_top, float tray_top);
// The band from the two heights taken to the screen; its end at least the minimum span below
// its start.
engine::Vector2 clarity_band(float upper_screen, float lower_screen);

}  // namespace themes
