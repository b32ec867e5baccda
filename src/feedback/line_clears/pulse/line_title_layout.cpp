/*
 * Pure rules for the title's colour, size and motion, with no state of their own: LineTitle asks
 * for the colour and size at the start and for each letter's flight while drawing.
 */
#include "feedback/line_clears/pulse/line_title_layout.hpp"

#include <algorithm>
#include <cmath>

#include "feedback/effect_math.hpp"

namespace line_clears {

// The order of the colours does not matter, and the 0.05 keeps the divisor above zero; black and
// white give 1.05 / 0.05 = 21.
float contrast_ratio(engine::Color a, engine::Color b) {
  const float la = a.relative_luminance(), lb = b.relative_luminance();
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

engine::Color title_shadow(engine::Color ink, engine::Color edge) {
  if (contrast_ratio(ink, edge) >= MIN_TITLE_CONTRAST) return edge;
  return ink.relative_luminance() > 0.18f ? engine::Color::hex_rgb(0x110D19)
                                          : engine::Color::hex_rgb(0xFFFCF5);
}

int fitted_title_size(int size, float total) {
  if (total <= TITLE_FIT_WIDTH) return size;
  // Rounded down so the size never exceeds the exact fit: 48 at 600 units wide gives 40.32, so 40.
  return int(std::floor(float(size) * TITLE_FIT_WIDTH / total));
}

int title_glyph_size(int point_size, int index, char32_t letter) {
  const bool leading_digit = index == 0 && letter >= U'0' && letter <= U'9';
  return leading_digit ? int(std::lround(float(point_size) * 1.30f)) : point_size;
}

LetterFlight letter_flight(int index, double age, int weight, bool instant) {
  LetterFlight flight;
  // The default flight is a letter at rest: no offset, full opacity, shown.
  if (instant) return flight;
  const float elapsed = float(age - 0.016 * index);
  if (elapsed < 0.0f) return {{}, 0.0f, false};
  const float away = 1.0f - feedback::smoothstep(0.0f, 0.17f, elapsed);
  const float w = float(weight);
  // The first letter of a one-line clear starts 14 right and 12 up; at weight 6 it is 24 and 22.
  flight.offset =
      engine::Vector2(12.0f + 2.0f * w, (10.0f + 2.0f * w) * (index % 2 == 0 ? -1.0f : 1.0f)) *
      away;
  flight.opacity = feedback::smoothstep(0.0f, 0.07f, elapsed);
  return flight;
}

}  // namespace line_clears
