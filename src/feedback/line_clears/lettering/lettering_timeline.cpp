/*
 * Turns a line count and an age into caption timings by plain arithmetic, keeping no state, so the
 * same age gives the same pose.
 */
#include "feedback/line_clears/lettering/lettering_timeline.hpp"

#include <cmath>

#include "feedback/effect_math.hpp"

namespace line_clears {

using feedback::smoothstep;

double bonus_delay(int line_count) {
  return line_count == 1 ? 0.94 : 1.20;
}

double lifetime(int line_count) {
  return line_count == 2 ? 2.18 : 1.69;
}

ComboCaption split_combo_caption(std::string_view text) {
  const std::size_t space = text.rfind(' ');
  if (space == std::string_view::npos) return {std::string(text), {}};
  const std::string_view word = text.substr(0, space);
  const std::string_view number = text.substr(space + 1);
  const bool whole_number =
      !number.empty() && number.find_first_not_of("0123456789") == std::string_view::npos;
  // "Combo x2", " 7" and a text ending in a space fail this test and come back whole.
  if (word.empty() || !whole_number) return {std::string(text), {}};
  return {std::string(word), std::string(number)};
}

LetteringTimes lettering_times(int line_count, float age, bool reduced) {
  const bool two = line_count == 2;
  LetteringTimes t;
  // Reduced motion pins the elapsed times at 1 and drops the lift and turn, but the fades still
  // follow the age.
  t.title_elapsed = reduced ? 1.0f : age - float(two ? TWO_LINE_DELAY : ONE_LINE_DELAY);
  // Both fades end exactly at lifetime() for their line count, so change the two together.
  t.title_fade = two ? smoothstep(1.87f, 2.18f, age) : smoothstep(1.43f, 1.69f, age);
  t.title_y = two ? 28.0f : 0.0f;
  t.combo_elapsed = reduced ? 1.0f : age - float(COMBO_DELAY);
  t.number_elapsed = reduced ? 1.0f : age - float(COMBO_NUMBER_DELAY);
  t.combo_fade = smoothstep(0.99f, 1.38f, age);
  t.lift = reduced ? 0.0f : smoothstep(0.80f, 1.38f, age) * 12.0f;
  // Half a sine turn over 0.29 s: the angle peaks at 0.09 and returns to zero.
  t.number_turn =
      reduced ? 0.0f : std::sin(engine::kPi * smoothstep(0.0f, 0.29f, t.number_elapsed)) * 0.09f;
  return t;
}

}  // namespace line_clears
