#pragma once
// How each look dresses the heads-up display: the score label's text, outline and shadow, the
// best label and the crown, whether the gear wears its skin, and which looks draw the display
// by hand (Bleistift), in liquid-crystal type (Retro) or lit (Lumen). Pure: the refresh applies
// the result to the labels, and a look blend calls it at every step with the blended accent.

#include "themes/shared/board_look.hpp"

namespace themes {

inline constexpr Color HUD_SCORE_OUTLINE = rgb(0x24103F);
inline constexpr Color HUD_DARK_HIGHLIGHT = rgb(0xFFD57A);
inline constexpr Color HUD_CHROME_BEST = rgb(0xF2F5F6);

struct HudTextStyle {
  Color text{1, 1, 1, 1};
  Color outline = HUD_SCORE_OUTLINE;
  float outline_size = 6.0f;
  Color shadow{0, 0, 0, 0.4f};
  float shadow_offset = 4.0f;  // downward
  float shadow_outline = 0.0f;
  constexpr bool operator==(const HudTextStyle&) const = default;
};

struct HudLookStyle {
  HudTextStyle score;
  Color best;   // the best label's text; it never has a shadow of its own
  Color crown;  // the crown icon's tint
  bool gear_skin = true;  // the gear's surface skin shows
  bool pencil = false;    // hand lettering, ink materials, the drawn crown and gear
  bool retro = false;     // the LCD bitmap font with nearest-pixel filtering
  bool lumen = false;     // Lumen lettering on the score, an unlit crown
  constexpr bool operator==(const HudLookStyle&) const = default;
};

// The refresh's steps in their order, later ones overriding earlier ones. `accent` is the
// blended `theme_accent`; `shell_ink` the ink of the neutral page colours, which outlines the
// pencil score.
HudLookStyle hud_look_style(int look_id, const BoardLook& look, Color accent, Color shell_ink);

}  // namespace themes
