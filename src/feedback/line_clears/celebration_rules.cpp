/*
 * Works out the celebration's numbers and colours from its arguments alone; it keeps no state, so
 * the functions can be called in any order. Ages are seconds on a clock the caller keeps, and the
 * motion curves can be sampled at any of them. The colour functions measure contrast ratios and
 * swap or shift a colour that falls short. Looks are told apart by theme id, with the board look
 * supplying the rest.
 */
#include "feedback/line_clears/celebration_rules.hpp"

#include <algorithm>
#include <cmath>

#include "feedback/effect_math.hpp"
#include "feedback/line_clears/pulse/line_title_layout.hpp"
#include "themes/catalog/theme_catalog.hpp"

namespace line_clears {
namespace {

using engine::Color;

constexpr Color kDarkInk = Color::hex_rgb(0x100D13);
constexpr Color kLightInk = Color::hex_rgb(0xFFFCF4);
constexpr float kLegible = 4.5f;

constexpr int kPorzellan = themes::PorcelainTheme::ID;
constexpr int kGlitch = themes::GlitchTheme::ID;
constexpr int kLumen = themes::LumenTheme::ID;
constexpr int kPencil = themes::PaperTheme::ID;
constexpr int kRetro = themes::RetroTheme::ID;

}  // namespace

bool is_milestone(int combo) {
  switch (combo) {
    case 5:
    case 10:
    case 25:
    case 50:
    case 100:
    case 200:
      return true;
    default:
      // The lower bound also keeps 0 and negative combos out, since their remainder can be 0 too.
      return combo > 200 && combo % 100 == 0;
  }
}

int next_milestone(int combo) {
  // Negative combos start the search at 1. The gaps are at most 100 wide, so the walk is short: 7
  // gives 10, 200 gives 300.
  int next = std::max(combo + 1, 1);
  while (!is_milestone(next)) ++next;
  return next;
}

Color contrasting_ink(Color surface) {
  return contrast_ratio(kDarkInk, surface) >= contrast_ratio(kLightInk, surface) ? kDarkInk
                                                                                 : kLightInk;
}

Color praise_tint(Color accent, Color ink, Color edge) {
  const bool bright = ink.relative_luminance() > edge.relative_luminance();
  // frac wraps the shifted hue back into one turn: 0.80 + 0.37 becomes 0.17.
  const float hue = feedback::frac(accent.get_h() + (bright ? 0.37f : 0.22f));
  const Color alternate =
      bright ? Color::from_hsv(hue, 0.46f, 1.0f) : Color::from_hsv(hue, 0.68f, 0.47f);
  // Strongest tint first, so the hue shift is given up only as far as legibility demands. If all
  // three fail, the 30 % mix below is returned unmeasured.
  for (const float mix : {1.0f, 0.78f, 0.58f}) {
    const Color tint = ink.lerp(alternate, mix);
    if (contrast_ratio(tint, edge) >= kLegible) return tint;
  }
  return ink.lerp(alternate, 0.30f);
}

CelebrationPalette celebration_palette(Color heart, const themes::RewardColors& rewards,
                                       const themes::BoardLook& look, Color number) {
  CelebrationPalette out;
  out.heart = heart;
  out.word = rewards.rim;
  out.contour = heart.lerp(look.depth, 0.48f).darkened(0.18f);
  out.number = number;
  // The contour must be final before the number is checked: replacing it for the word's sake can
  // change whether the number still reads on it.
  if (contrast_ratio(out.word, out.contour) < kLegible) out.contour = contrasting_ink(out.word);
  if (contrast_ratio(out.number, out.contour) < kLegible) {
    // The stored components' luminance, as the contour is judged by eye here.
    out.number =
        out.contour.luminance() > 0.5f ? out.number.darkened(0.30f) : out.number.lightened(0.30f);
  }
  out.confetti = {heart.darkened(0.13f), heart, heart.lightened(0.17f), heart.lightened(0.30f),
                  heart.lightened(0.48f)};
  out.ambient = heart.lightened(look.light ? 0.25f : 0.43f);
  return out;
}

float ease_out(float progress) {
  const float u = 1.0f - engine::clampf(progress, 0.0f, 1.0f);
  return 1.0f - u * u * u;
}

float turn_angle(float age) {
  constexpr float kLean = -0.38f;
  constexpr float kFullTurn = 2.0f * engine::kPi;
  constexpr float kOvershoot = 0.17f;
  constexpr float kTurnEnd = TURN_START + TURN_LENGTH;
  if (age < TURN_START) return kLean * feedback::smoothstep(0.32f, TURN_START, age);
  if (age < kTurnEnd) {
    const float u = (age - TURN_START) / TURN_LENGTH;
    const float e = u * u * u * (u * (6.0f * u - 15.0f) + 10.0f);
    return kLean + (kFullTurn + kOvershoot - kLean) * e;
  }
  return kFullTurn + kOvershoot * (1.0f - feedback::smoothstep(kTurnEnd, 0.94f, age));
}

float count_zoom(float age) {
  return std::max(0.02f, ease_out(age / 0.19f));
}

std::string count_text(int count) {
  return std::to_string(std::max(0, count)) + "\u00D7";
}

float count_font_size(float width_at_78) {
  // Text width grows with size, so 120 units at size 78 gives 7332 / 120 = 61.1, floored to 61 to
  // stay inside. The tiny divisor floor covers an empty text, which then gets the full 78.
  const float fitted = std::floor(COUNT_FONT_SIZE * COUNT_FIT_WIDTH / std::max(width_at_78, 1e-6f));
  return std::min(COUNT_FONT_SIZE, std::max(1.0f, fitted));
}

Color count_ink(Color tile) {
  return Color::hex_rgb(0xFFF8EF).lerp(tile.lightened(0.80f), 0.24f);
}

float count_shade_strength(Color tile, int look_id) {
  if (look_id == kGlitch) return 0.0f;
  return feedback::smoothstep(0.105f, 0.74f, tile.relative_luminance());
}

float caption_zoom(float width) {
  // A 424 wide layout gives 1, and the cap takes over from about 563. The width must exceed 28 for
  // a positive zoom.
  return std::min(1.35f, (width - 28.0f) / 396.0f);
}

float veil_boost(float age, float pop) {
  // With a pop at 0.12 the flare is full from 0.13 to 0.40 and gone by 0.89.
  return feedback::smoothstep(0.0f, 0.13f, age) *
         (1.0f - feedback::smoothstep(pop + 0.28f, pop + 0.77f, age));
}

CelebrationLook celebration_look(int look_id, const themes::BoardLook& look, bool reduced,
                                 bool board_clear) {
  CelebrationLook out;
  // These two flags come first because the veil and the confetti read them. Reduced motion
  // switches off only those two, and a board clear matters only to the pencil look's confetti.
  out.own_atmosphere = look_id == kRetro || look_id == kLumen;
  out.pencil = look_id == kPencil;
  out.veil = !reduced && !out.own_atmosphere && look_id != kPorzellan && !out.pencil;
  out.confetti = !reduced && !out.own_atmosphere && (!board_clear || !out.pencil);
  out.pixel = look_id == kRetro;
  out.board_pulse = look_id != kRetro;
  out.plush = look.plush;
  return out;
}

}  // namespace line_clears
