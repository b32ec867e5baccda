/*
 * Derives the result screen's colours from one background, chosen by look, and an ink checked for
 * contrast against it.
 */
#include "themes/catalog/result_palette.hpp"

#include <algorithm>

#include "themes/retro-handheld/theme.hpp"

namespace themes {

float ui_contrast(const Color& a, const Color& b) {
  const float la = a.relative_luminance();
  const float lb = b.relative_luminance();
  // Larger over smaller makes the argument order irrelevant: black and white give 1.05 / 0.05 = 21
  // either way.
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

Color ui_readable(const Color& surface, const Color& preferred) {
  if (ui_contrast(surface, preferred) >= 4.5f) return preferred;
  const Color black(0, 0, 0, 1);
  const Color white(1, 1, 1, 1);
  return ui_contrast(surface, black) >= ui_contrast(surface, white) ? black : white;
}

ResultPalette _result_palette(const ResultTokens& tokens, int look_id, const BoardLook& look) {
  ResultPalette palette;
  if (look.toybox || look.plush) {
    palette.background = look.top;
  } else if (look_id == RetroTheme::ID) {
    palette.background = look.bottom;
  } else {
    palette.background = tokens.bg.lerp(tokens.accent, 0.12f);
  }
  // Must follow the background choice and precede the two mixes below, since muted and card are
  // blended from the ink that was actually picked.
  palette.ink = ui_readable(palette.background, tokens.ink);
  palette.muted = palette.ink.lerp(palette.background, 0.24f);
  palette.card = palette.background.lerp(palette.ink, 0.07f);
  palette.button = tokens.button;
  palette.icon = tokens.button_ink;
  return palette;
}

}  // namespace themes
