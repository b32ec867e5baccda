/*
 * Derives the interface colours from a board look. `ui_tokens` picks the material family, then the
 * card and primary colours, and last the text colours, which `ui_readable` checks against the
 * surface they stand on. Two looks leave early with fixed palettes. `shell_colors` takes just the
 * accent from the result.
 */
#include "game/style/ui_tokens.hpp"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

using engine::Color;

constexpr Color BLACK{0, 0, 0, 1};
constexpr Color WHITE{1, 1, 1, 1};

// Undoes the sRGB curve, since luminance is a weighted sum of linear light.
float linear_channel(float c) {
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float relative_luminance(Color c) {
  return 0.2126f * linear_channel(c.r) + 0.7152f * linear_channel(c.g) +
         0.0722f * linear_channel(c.b);
}

struct Family {
  std::string_view name;
  int kind;
  float roughness;
};

constexpr Family SOFT{"soft", 0, 0.35f};
constexpr Family MINERAL{"mineral", 1, 0.80f};
constexpr Family OPTICAL{"optical", 2, 0.13f};
constexpr Family CLAY{"clay", 3, 0.95f};

// Later steps win. A plush look with `ui_material` "mineral" gets roughness 0.80, not 0.75,
// because the named family replaces the whole record; a given `ui_roughness` still overrides that.
Family material_family(const themes::BoardLook& look, int look_id) {
  Family family = SOFT;
  if (look.clay) {
    family = CLAY;
  } else if (look_id == 4 || look_id == 5 || look_id == 6 || look_id == 8) {
    family = OPTICAL;
  } else if (look_id == -1 || look_id == 9 || look_id == 10) {
    family = MINERAL;
  }
  if (look.plush) family.roughness = 0.75f;
  for (const Family& named : {SOFT, MINERAL, OPTICAL, CLAY}) {
    if (look.ui_material == named.name) family = named;
  }
  if (look.ui_roughness) family.roughness = *look.ui_roughness;
  return family;
}

UiTokens with_family(UiTokens tokens, const Family& family) {
  tokens.family = family.name;
  tokens.kind = family.kind;
  tokens.roughness = family.roughness;
  return tokens;
}

}  // namespace

float ui_contrast(Color a, Color b) {
  const float la = relative_luminance(a);
  const float lb = relative_luminance(b);
  // The 0.05 keeps the divisor above zero for black: white on black is 1.05 / 0.05 = 21.
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

Color ui_readable(Color surface, Color preferred) {
  // Mid grey 0x808080 on white reaches about 3.95, so it is replaced by black, which reaches 21.
  if (ui_contrast(surface, preferred) >= 4.5f) return preferred;
  return ui_contrast(surface, BLACK) > ui_contrast(surface, WHITE) ? BLACK : WHITE;
}

UiTokens ui_tokens(const themes::BoardLook& look, int look_id, bool pencil_pen) {
  UiTokens t;
  // Returns before the family is chosen, so the look's `ui_material`, `ui_roughness` and
  // `ui_button` have no effect here.
  if (look_id == 14) {
    const Color ink = pencil_pen ? Color::hex_rgb(0x172AA8) : Color::hex_rgb(0x382E29);
    const Color paper = pencil_pen ? Color::hex_rgb(0xF8F6F0) : Color::hex_rgb(0xF1E9DC);
    t.bg = paper;
    t.card = paper.lightened(0.24f);
    t.button = paper.lerp(ink, 0.08f);
    t.button_ink = ink;
    t.ink = ink;
    t.muted = ink.lerp(paper, 0.23f);
    t.accent = ink;
    t.family = "paper";
    t.kind = 0;
    t.roughness = 0.8f;
    t.light = true;
    return t;
  }
  const Family family = material_family(look, look_id);

  // The family still applies to this palette, but `ui_button` is not read.
  if (look.butter) {
    t.bg = Color::hex_rgb(0xFFDB55);
    t.ink = Color::hex_rgb(0x4A2843);
    t.muted = Color::hex_rgb(0x8D654E);
    t.accent = Color::hex_rgb(0x63334E);
    t.card = Color::hex_rgb(0xFFF0C3);
    t.button = Color::hex_rgb(0xFFEBA9);
    t.button_ink = Color::hex_rgb(0x4A2843);
    t.light = true;
    return with_family(t, family);
  }

  // From here the order matters: each block may replace the card or primary colour of the one
  // before, and `ui_button` has the last word on the primary.
  t.bg = look.top.lerp(look.bottom, 0.35f);
  t.card = look.frame.lerp(look.top, 0.30f).lightened(look.light ? 0.06f : 0.08f);
  t.accent = look.accent;
  Color primary = look.accent;
  if (look_id == 5) {
    t.card = Color::hex_rgb(0x737E89);
    primary = Color::hex_rgb(0xDCE3E8);
  }
  if (look_id == 9) {
    t.card = Color::hex_rgb(0x343537);
    primary = Color::hex_rgb(0xE0E0DC);
  }
  if (look.clay) {
    t.card = t.bg.lightened(0.06f);
    if (!look.palette.empty()) primary = look.palette[0];
  }
  if (look_id == 0) {
    t.card = Color::hex_rgb(0xFFF7FD);
    primary = Color::hex_rgb(0xFFDDEA);
  }
  if (look.ui_button) primary = *look.ui_button;

  // Needs the final card colour, so it stays below all card changes.
  t.ink = ui_readable(t.card, look.ink);
  // Mixing the ink 24 % towards the card lowers its contrast. If that drops below 4.5, the muted
  // text becomes plain black or white.
  t.muted = ui_readable(t.card, t.ink.lerp(t.card, 0.24f));
  t.button = primary;
  t.button_ink = ui_readable(primary, look.ink);
  t.light = look.light;
  return with_family(t, family);
}

ShellColors shell_colors(const UiTokens& tokens) {
  ShellColors colors;
  colors.accent = tokens.accent;
  return colors;
}

}  // namespace game
