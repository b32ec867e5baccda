#pragma once
// The colour set of the result screen.

#include "themes/shared/board_look.hpp"

namespace themes {

// What the result screen takes of the look's interface colours.
struct ResultTokens {
  Color bg{};
  Color accent{};
  Color ink{};
  Color button{};
  Color button_ink{};
};

struct ResultPalette {
  Color background{};
  Color ink{};
  Color muted{};
  Color card{};
  Color button{};
  Color icon{};
  bool operator==(const ResultPalette&) const = default;
};

// Contrast ratio of two colours' relative luminances, 1 to 21.
float ui_contrast(const Color& a, const Color& b);
// `preferred` when it reads on `surface` (contrast 4.5 or more), else black or white.
Color ui_readable(const Color& surface, const Color& preferred);

// Textured boards (Retro, plush, toybox) show their own backdrop colour instead of the tokens'.
ResultPalette _result_palette(const ResultTokens& tokens, int look_id, const BoardLook& look);

}  // namespace themes
