#pragma once
// The toybox look's numbers and the motion curves behind its physical feel: which block art a
// colour wears, how a held piece pops up and floats, how a landing block squashes, settles and
// presses its shadow, how the score heart pops, how hard a clear bumps the board and how many
// chips fly. Pure: the stage, its tiles and the held-piece presentation draw from these.

#include <array>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"

namespace themes::toybox {

using engine::Color;
using engine::Vector2;

// --- timing (seconds), lengths (layout units), scales (x, y) ---
inline constexpr double PICKUP_TIME = 0.135;
inline constexpr float PICKUP_REBOUND = 5.0f;
inline constexpr Vector2 PICKUP_SHADOW{17.0f, 25.0f};
inline constexpr Vector2 HELD_OFFSET{-15.0f, -26.0f};
inline constexpr Vector2 CONTACT_OFFSET{2.0f, 4.0f};
inline constexpr Color CONTACT_SHADOW{0.24f, 0.105f, 0.04f, 0.73f};
inline constexpr float CONTACT_SIZE = 7.0f;
inline constexpr float CONTACT_DEPTH = 0.34f;
inline constexpr double SETTLE_BOUNCE = 0.067;
inline constexpr double SETTLE_RETURN = 0.115;
inline constexpr Vector2 SETTLE_SQUASH{1.055f, 0.88f};
inline constexpr double CLEAR_TIME = 0.60;
inline constexpr double CLEAR_SWEEP_START = 0.08;
inline constexpr double CLEAR_SWEEP_TRAVEL = 0.32;
inline constexpr double CLEAR_LANE_OFFSET = 0.018;
inline constexpr double CLEAR_SINK_TIME = 0.145;
inline constexpr int CONTACT_CHIP_LIMIT = 8;
inline constexpr int CLEAR_CHIP_LIMIT = 24;
inline constexpr double REWARD_REVEAL = 0.42;
inline constexpr double COMBO_REVEAL = 0.59;
inline constexpr double SCORE_PRESS = 0.047;
inline constexpr double SCORE_RETURN = 0.13;
inline constexpr Vector2 SCORE_HEART_SCALE{1.038f, 1.072f};
inline constexpr double BUTTON_DOWN = 0.065;
inline constexpr double BUTTON_UP = 0.10;
inline constexpr float BUTTON_TRAVEL = 3.0f;

// The contact shadow fully pressed: darker, closer and tighter.
inline constexpr Color CONTACT_PRESSED = Color::hex_rgb(0x291105);
inline constexpr Vector2 CONTACT_PRESSED_OFFSET{1.0f, 2.0f};
inline constexpr float CONTACT_PRESSED_SIZE = 3.0f;
// The stretch the settle bounces through at strength 1, and the cell's squash pivot.
inline constexpr Vector2 SETTLE_STRETCH{0.982f, 1.061f};
inline constexpr Vector2 SETTLE_PIVOT{36.0f, 50.0f};

// The stage's tuning: each 0 to 2 in steps of 0.05.
struct Tuning {
  float impact_strength = 1.15f;  // landing squash, settle rebound, contact press, pickup squash
  float clear_intensity = 1.2f;   // the clear wipe, the board bump, the chips' power
  float particle_amount = 1.0f;   // how many chips fly
};
// A tuning value as the settings take it: clamped to 0..2 and snapped to steps of 0.05.
float snap_tuning(float value);

// --- block colours ---
// The five block arts in palette order of the toybox record.
inline constexpr std::array<std::string_view, 5> COLORS{"blue", "yellow", "purple", "green", "red"};
// The toybox palette: slot i is drawn with the art COLORS[i], whatever look is current.
const std::array<Color, 5>& toybox_palette();
// The slot whose hue lies nearest to the tint (wrapping at 1); a tie keeps the earlier slot and
// a colourless tint (hue 0) maps to red.
int color_index(Color tint);

// --- the held piece ---
// The piece's scale at `progress` of its pickup from `tray_scale`: the base ease with a short
// press that peaks at 0.18 and a lift stretch that peaks at 0.62, weighted by `strength`;
// exactly the tray scale at 0 and (1, 1) at 1.
Vector2 pickup_scale(float tray_scale, double progress, float strength);
// Where the held piece's art floats from its logical position: `lift` units lower (on the
// finger) at 0, rising to HELD_OFFSET with a 5-unit overshoot; HELD_OFFSET at once when
// `reduced`.
Vector2 drag_art_offset(double progress, float lift, bool reduced);
// The pickup ease of the drag shadow and the plain pop: 1 − (1 − p)³, or 1 under reduced motion.
double pickup_ease(double progress, bool reduced);

// --- landing and settle ---
// (1, 1) moved toward SETTLE_SQUASH by `strength` (extrapolated above 1).
Vector2 landing_scale(float strength);
// The settle's narrower, taller rebound.
Vector2 settle_stretch(float strength);
// How deep the settle presses the contact shadow at first: clamp(0.78 strength, 0, 1).
float settle_depth(float strength);

// The tile's contact shadow pressed by `amount` (0 at rest, 1 fully pressed).
struct ContactShadow {
  Color color;
  Vector2 offset;
  float size = CONTACT_SIZE;
  bool operator==(const ContactShadow&) const = default;
};
ContactShadow contact_shadow(float amount);

// --- score ---
// The heart's pop on a score gain: uniform scale, up to SCORE_HEART_SCALE.y from combo 12.
float heart_pop(int combo, bool from_clear);
// The digits' squash on a plain gain.
Vector2 digit_squash(int combo);

// --- board bump ---
// The peak of the board art's bump for a clear of `lines`: at most 0.95.
float bump_weight(int lines, float clear_intensity);
// The board art's scale and its shadow's offset at a bump amount (negative: the rebound).
Vector2 board_press_scale(float amount);
Vector2 board_shadow_offset(float amount);

// --- gear ---
// Gear shadow offset and size at a press depth (0 to 1).
Vector2 gear_shadow_offset(float depth);
float gear_shadow_size(float depth);

// --- chips ---
// Chips of a clear of `cells` cleared cells: clamp(round(0.95 cells amount), 0, 24).
int clear_chip_count(int cells, float particle_amount);
// Chips of a placement that clears nothing: round(8 amount).
int placement_chip_limit(float particle_amount);
// The two side bursts of a clear's points arriving at the score: round(3 amount) each.
int score_chip_count(float particle_amount);

// One chip of a placement: from the middle of an open edge of a placed block, thrown outward.
struct PlacementChip {
  int cell = 0;
  Vector2 side;  // unit: left, right, up or down
};
// Every open edge of the placed cells, in cell order and left, right, up, down, until `limit`
// chips: an edge against the board's border or an empty cell is open, one against an occupied
// cell (the piece's own blocks included) is not. `occupied` is the board after the placement.
std::vector<PlacementChip> placement_chips(const std::vector<int>& placed,
                                           const std::array<bool, 64>& occupied, int limit);

}  // namespace themes::toybox
