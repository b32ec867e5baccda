#pragma once
// The interface colour records: `ShellColors` for the neutral menu pages and `UiTokens` for the
// look-dependent interface (home page, skins, result palette, lettering, HUD), with the
// contrast rule that keeps text readable on them. Pure.

#include <string_view>

#include "engine/core/math.hpp"
#include "themes/shared/board_look.hpp"

namespace game {

struct UiTokens {
  engine::Color bg;
  engine::Color card;
  engine::Color button;
  engine::Color button_ink;
  engine::Color ink;
  engine::Color muted;
  engine::Color accent;
  std::string_view family = "soft";  // "paper", "soft", "mineral", "optical" or "clay"
  int kind = 0;                      // soft and paper 0, mineral 1, optical 2, clay 3
  float roughness = 0.35f;
  bool light = false;
  bool operator==(const UiTokens&) const = default;
};

struct ShellColors {
  engine::Color bg = engine::Color::hex_rgb(0xF5F5F6);
  engine::Color card = engine::Color::hex_rgb(0xFFFFFF);
  engine::Color ink = engine::Color::hex_rgb(0x202124);
  engine::Color muted = engine::Color::hex_rgb(0x53555A);
  engine::Color button = engine::Color::hex_rgb(0x27282B);
  engine::Color button_ink{1, 1, 1, 1};
  engine::Color accent;
  bool light = true;
  bool operator==(const ShellColors&) const = default;
};

// WCAG 2 contrast ratio of two colours (alpha ignored), 1 to 21.
float ui_contrast(engine::Color a, engine::Color b);
// `preferred` when its contrast on `surface` is at least 4.5, else black or white, whichever
// contrasts more (white on a tie).
engine::Color ui_readable(engine::Color surface, engine::Color preferred);

// Tokens of `look` (catalog id `look_id`). `pencil_pen` is whether the pencil look's pen style
// is active; only the pencil look reads it.
UiTokens ui_tokens(const themes::BoardLook& look, int look_id, bool pencil_pen = false);
// Fixed neutrals plus the tokens' accent.
ShellColors shell_colors(const UiTokens& tokens);

}  // namespace game
