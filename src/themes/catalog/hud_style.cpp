/*
 * Builds the display's style for one look by layering: general defaults from the light flag and
 * accent come first, then overrides per look. The blocks are not exclusive, so their order settles
 * which value stays when a look matches several.
 */
#include "themes/catalog/hud_style.hpp"

#include "themes/catalog/theme_catalog.hpp"

namespace themes {

HudLookStyle hud_look_style(int look_id, const BoardLook& look, Color accent, Color shell_ink) {
  HudLookStyle style;
  const bool lumen = look_id == LumenTheme::ID;
  const bool pencil = look_id == PaperTheme::ID;
  const bool retro = look_id == RetroTheme::ID;
  style.lumen = lumen;
  style.pencil = pencil;
  style.retro = retro;

  // The score's shadow and the highlight of the best record.
  style.score.shadow = Color(0, 0, 0, look.light ? 0.16f : 0.4f);
  Color highlight = look.light ? accent.darkened(0.26f) : HUD_DARK_HIGHLIGHT;
  if (lumen) highlight = look.muted;
  // Overrides the Lumen choice too, should a look be both.
  if (look.plush) highlight = accent.darkened(0.30f);
  style.best = highlight;
  style.crown = highlight;
  if (look_id == ChromeTheme::ID) {
    style.best = HUD_CHROME_BEST;
    style.crown = HUD_CHROME_BEST;
  }

  // The score: white on a dark outline everywhere, then each look's own.
  style.score.text = Color(1, 1, 1, 1);
  style.score.outline = HUD_SCORE_OUTLINE;
  style.score.outline_size = 6.0f;
  if (lumen) {
    style.score.text = look.ink;
    style.score.outline = rgb(0x241D18);
    style.score.outline_size = 4.0f;
    style.score.shadow = Color(1.0f, 0.69f, 0.38f, 0.19f);
    style.score.shadow_outline = 6.0f;
    style.score.shadow_offset = 1.0f;
  } else {
    style.score.shadow_outline = 0.0f;
    style.score.shadow_offset = 4.0f;
  }
  if (look.toybox) {
    style.score.text = rgb(0xFFF8EA);
    style.score.outline = rgb(0x593921);
    style.score.shadow = Color(0.33f, 0.17f, 0.04f, 0.62f);
    style.score.outline_size = 8.0f;
    // Changes the best label only; the crown keeps the highlight set earlier, here and in the
    // plush block.
    style.best = look.ink;
  }
  if (look.plush) {
    style.score.text = rgb(0xFFF5EB);
    style.score.outline = rgb(0x962C60);
    style.score.outline_size = 3.0f;
    style.best = rgb(0x872550);
  }

  style.gear_skin = !retro && !look.toybox && !pencil;
  if (pencil) {
    style.score.outline = shell_ink;
    // Zero alpha removes the shadow, whatever offset was set before.
    style.score.shadow = Color(0, 0, 0, 0);
    // The drawn display strokes its score thicker.
    style.score.outline_size = 9.0f;
  }
  if (retro) {
    style.score.text = rgb(0xFFF5DB);
    style.score.shadow = rgb(0x452F36);
    // Drops the outline by width; its colour remains set but has nothing to draw. Text and shadow
    // are replaced as well, so the light flag no longer affects the score.
    style.score.outline_size = 0.0f;
  }
  return style;
}

}  // namespace themes
