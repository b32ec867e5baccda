#pragma once
// The line title's rules as plain numbers: the keyline colour that keeps the title legible, the
// fit of a long word, the enlarged leading digit and each letter's flight.

#include <string_view>

#include "engine/core/math.hpp"

namespace line_clears {

inline constexpr float TITLE_FIT_WIDTH = 504.0f;
inline constexpr float MIN_TITLE_CONTRAST = 4.5f;

// The contrast ratio of two colours: (lighter + 0.05) / (darker + 0.05) of their relative
// luminance.
float contrast_ratio(engine::Color a, engine::Color b);
// The palette's edge colour, or, when it contrasts less than 4.5 : 1 with the ink, #110D19 under
// a light ink (relative luminance above 0.18) and #FFFCF5 under a dark one.
engine::Color title_shadow(engine::Color ink, engine::Color edge);
// The font size that fits a word measured `total` units wide at `size` into 504 units; a word
// that fits keeps its size.
int fitted_title_size(int size, float total);
// The size of letter `index`: 1.3 times larger (rounded) for a leading digit.
int title_glyph_size(int point_size, int index, char32_t letter);

struct LetterFlight {
  engine::Vector2 offset;  // from the letter's place
  float opacity = 1.0f;
  bool shown = true;
};
// Letter `index` at `age`: it flies in from the right, alternately from above and below, over
// 0.17 s, later letters 0.016 s after the one before; `weight` (1 to 6 lines) widens the flight.
LetterFlight letter_flight(int index, double age, int weight, bool instant);

}  // namespace line_clears
