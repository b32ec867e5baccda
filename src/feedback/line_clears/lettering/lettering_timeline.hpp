#pragma once
// The clear lettering's clock: when its title, combo word and number enter, fade and end, when
// the clear's bonus points show, and the constants the effects built on it share.

#include <array>
#include <string>
#include <string_view>

#include "engine/core/math.hpp"

namespace line_clears {

// How much earlier than a word's nominal time its entrance starts.
inline constexpr double WORD_ADVANCE = 0.12;
inline constexpr double ONE_LINE_DELAY = 0.33 - WORD_ADVANCE;
inline constexpr double TWO_LINE_DELAY = 0.66 - WORD_ADVANCE;
inline constexpr double COMBO_DELAY = 0.27;
inline constexpr double COMBO_NUMBER_DELAY = 0.43;

// The petal outline, root at the origin and tip about 25 units up.
inline constexpr std::array<engine::Vector2, 9> PETAL = {
    {{0, 2}, {-7, -3}, {-11, -13}, {-9, -21}, {-3, -25}, {4, -24}, {10, -18}, {9, -9}, {5, -2}}};

// A one-line spark: where it starts (a fraction of the word's half width and of 82 units), how
// far it flies, when and how big.
struct Spark {
  engine::Vector2 anchor;
  engine::Vector2 travel;
  float delay;
  float radius;
};
inline constexpr std::array<Spark, 6> SPARKS = {{{{-0.88f, -0.42f}, {-42, -23}, 0.02f, 6.0f},
                                                 {{-0.59f, 0.44f}, {-14, 42}, 0.08f, 4.0f},
                                                 {{-0.18f, -0.56f}, {-13, -36}, 0.11f, 4.5f},
                                                 {{0.38f, 0.48f}, {8, 30}, 0.16f, 4.2f},
                                                 {{0.77f, -0.49f}, {31, -26}, 0.18f, 6.8f},
                                                 {{0.90f, 0.19f}, {43, 5}, 0.22f, 3.4f}}};

// Seconds until the clear's bonus points show: 0.94 for one line, 1.20 for any other count.
double bonus_delay(int line_count);
// Seconds the lettering plays: 2.18 for two lines, 1.69 for any other count.
double lifetime(int line_count);

// The combo text split at its last space: "Combo 12" gives the word and the number; a text
// without a whole number after its last space stays one word and `number` is empty.
struct ComboCaption {
  std::string word;
  std::string number;
};
ComboCaption split_combo_caption(std::string_view text);

// The lettering at one age: each caption's time since its entrance, its fade and rest height.
struct LetteringTimes {
  float title_elapsed = 0;
  float title_fade = 0;
  float title_y = 0;
  float combo_elapsed = 0;
  float number_elapsed = 0;
  float combo_fade = 0;
  float lift = 0;         // the badge drifts up while it fades
  float number_turn = 0;  // the number's single wobble
};
LetteringTimes lettering_times(int line_count, float age, bool reduced);

}  // namespace line_clears
