#pragma once
// The numbers of the feedback words as plain functions: how long a word lives and holds, how big
// it is set, when a staged word reveals its number and title, where a staged popup centres, and
// the texts of the combo captions. No drawing here.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"

namespace feedback::words {

// When the popup reveals a clear's new combo number, and the toybox stage's own reveal.
inline constexpr double CLEAR_NUMBER_DELAY = 0.31;
inline constexpr double TOYBOX_COMBO_REVEAL = 0.59;
// When the line title's first letter arrives (the lettering's word advance taken off).
inline constexpr double CLEAR_WORD_DELAY = 0.41;
inline constexpr double TOYBOX_WORD_DELAY = 0.30;
// The line pulse of a staged word of three lines or more.
inline constexpr double LINE_PULSE_DELAY = CLEAR_WORD_DELAY + 0.045;
// A staged toybox word stays at least this long.
inline constexpr double TOYBOX_STAGED_LIFE = 1.22;
inline constexpr double HOLD_MARGIN = 0.20;
inline constexpr float FIT_WIDTH = 510.0f;
inline constexpr int FIT_MIN_SIZE = 28;
inline constexpr engine::Vector2 POPUP_SIZE{560.0f, 120.0f};
inline constexpr engine::Vector2 POPUP_HOME_OFFSET{15.0f, 76.0f};

// Priorities of the words that share the popup.
inline constexpr int PRIORITY_PRAISE = 1;
inline constexpr int PRIORITY_CLEAR = 2;
inline constexpr int PRIORITY_SOLUTION = 3;

// Seconds a staged word lives by the move's lines (1 to 6 or more).
double staged_life(int lines);
// Seconds a plain word lives by tier (0 to 3).
double plain_life(int tier);
// Monotonic milliseconds until which a word that starts at `now_ms` holds the popup.
long long hold_until_ms(long long now_ms, double life);

// The size a word starts at before fitting: plain by tier, staged by lines.
int plain_word_size(int tier);
int staged_word_size(int lines);
// `size` scaled down so that a text `width` wide at that size fits 510 units, rounded down and
// never below 28; unchanged when it already fits.
int fitted_word_size(int size, float width);

// The combo captions: "Combo %d" and "Combo ×%d" with the literal "%d" replaced by `value`.
// The template is never used as a format string.
std::string fill_count(std::string_view pattern, int value);

// The point a staged popup centres on: the clear's origin relative to the board, clamped to
// x 195..395 and y 118..520, back in game coordinates.
engine::Vector2 clear_feedback_anchor(engine::Vector2 last_clear_origin, engine::Vector2 board);

// 2 at combo 8 or more, 1 at 4 to 7, else 0.
int combo_stage(int combo);

// The completion hover: the tiles already on the board in the lines a held piece would complete
// (`highlights` among `occupied`), while a piece is held over a valid target with motion on,
// outside the Lumen and toybox looks.
struct HoverInput {
  bool held = false;
  bool target_valid = false;
  bool reduced = false;
  bool lumen = false;
  bool toybox = false;
};
std::vector<int> hover_cells(const HoverInput& input, const std::vector<int>& highlights,
                             const std::array<bool, 64>& occupied);
// 3 units for clay, 5 for relief, 9 elsewhere.
float hover_amplitude(bool clay, bool relief);
// How high cell `index` hops at `clock`: a half sine period up, a half at rest, in a diagonal
// wave from the top-left corner.
float hover_hop(double clock, int index, float amplitude);

// The popup's pose at `age` seconds into a presentation.
struct PresentationTiming {
  bool staged = false;
  bool reduced = false;
  bool retro = false;
  bool toybox = false;
  double life = 1.0;
};

struct PopupPose {
  bool visible = true;
  float group_alpha = 1.0f;
  float popup_scale = 1.0f;
  float rise = 0.0f;  // units upward from the origin
  float number_alpha = 1.0f;
  engine::Vector2 number_scale{1.0f, 1.0f};
  float number_shift = 0.0f;  // units to the right of its place
};

PopupPose popup_pose(const PresentationTiming& timing, double age);

}  // namespace feedback::words
