/*
 * Picks a four-colour reward set by look id or look flag, falling back to colours mixed from the
 * look itself. The finale function then recolours such a set for the heart. Both work on values,
 * so the look stays untouched.
 */
#include "themes/shared/reward_colors.hpp"

#include "themes/bleistift/theme.hpp"
#include "themes/chrom/theme.hpp"
#include "themes/glasierte-keramik/theme.hpp"
#include "themes/glitch/theme.hpp"
#include "themes/relief/theme.hpp"
#include "themes/retro-handheld/lcd_colors.hpp"
#include "themes/retro-handheld/theme.hpp"

namespace themes {
namespace {

constexpr Color WHITE(1.0f, 1.0f, 1.0f, 1.0f);
// The page colours' ink and card.
constexpr Color SHELL_INK = rgb(0x202124);
constexpr Color SHELL_CARD = rgb(0xFFFFFF);

}  // namespace

// The order of the tests is part of the result: an id or flag tested earlier wins over a later
// one, so a plush look gets the plush set whatever flags follow.
RewardColors _reward_colors(int id, const BoardLook& look) {
  if (id == RetroTheme::ID) return {LCD_HOT, rgb(0xCC9C58), rgb(0x3B292C), rgb(0xFFF5DB)};
  if (look.plush) return {rgb(0xFFE0EE), rgb(0xE35294), rgb(0x642849), rgb(0xFFF5EB)};
  if (id == GlitchTheme::ID) {
    return {rgb(0xEBFDFF), rgb(0x62D8ED), rgb(0x251440), rgb(0xF6FCFF), true};
  }
  if (id == PaperTheme::ID) return {SHELL_INK.lightened(0.24f), SHELL_INK, SHELL_INK, SHELL_CARD};
  if (look.butter) return {rgb(0xFFF45A), rgb(0xFF6400), rgb(0x24103F), WHITE};

  const Color accent = look.accent;
  const Color rim = look.top.lerp(WHITE, 0.83f);
  // A light look darkens its ink, a dark one its lower background, so the outline is dark in both.
  const Color edge = look.light ? look.ink.darkened(0.27f) : look.bottom.darkened(0.48f);
  // Stands before the id tests below, so a grayscale look gets greys even under those ids.
  if (look.grayscale) return {WHITE, rgb(0xC4C4C4), rgb(0x121212), WHITE};
  if (id == ChromeTheme::ID || id == ReliefTheme::ID) {
    return {rim, accent.lightened(0.38f), edge, WHITE};
  }
  if (id == CeramicTheme::ID) return {rgb(0xFFFCF3), rgb(0x345AA8), rgb(0x142A54), rgb(0xFFF8E8)};
  return {accent.lerp(rim, 0.68f), accent, edge, rim};
}

// Edge, rim and the glitch flag pass through unchanged.
RewardColors finale_reward_colors(RewardColors colors, const Color& heart_tint) {
  colors.bottom = heart_tint;
  colors.top = heart_tint.lightened(0.43f);
  return colors;
}

}  // namespace themes
