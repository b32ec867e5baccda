#pragma once
// The Chrome look's clear as plain data: per-tier silver tints, times, title fit and reflection
// cues, the palette a silver gives, the chrome letters' spacing and settle, and the pure rules
// of what the effect draws (the landing light, the flash along each cleared line, the snap and
// the flakes of a reflection burst). The node only applies and draws what these describe; the
// glitch and neon effects run on the same timing, fit and settle.

#include <array>
#include <span>

#include "engine/core/math.hpp"
#include "feedback/line_clears/lettering/progression_tables.hpp"

namespace line_clears::chrome {

using engine::Color;
using engine::Vector2;

inline constexpr int TIERS = 8;

// Per tier, index tier - 1.
inline constexpr std::array<Color, TIERS> SILVERS = {
    Color::hex_rgb(0xDAE4EF), Color::hex_rgb(0xAFCBE7), Color::hex_rgb(0xC6CBE8),
    Color::hex_rgb(0xDCCBB5), Color::hex_rgb(0xDCC1C7), Color::hex_rgb(0xABCED5),
    Color::hex_rgb(0xB7CFF0), Color::hex_rgb(0xE9E5EC)};
// When the word is revealed; it starts to enter WORD_ADVANCE earlier.
inline constexpr std::array<double, TIERS> REVEALS = {0.34, 0.38, 0.41, 0.43,
                                                      0.45, 0.46, 0.48, 0.51};
// The age at which the effect hides itself (the dispatcher counts the chrome family's time left
// from the same figures).
inline constexpr std::array<double, TIERS> HOLDS = {1.91, 2.31, 2.59, 2.78,
                                                    2.98, 3.17, 3.41, 3.72};
// When the bonus points show.
inline constexpr std::array<double, TIERS> BONUSES = {0.95, 1.11, 1.33, 1.49,
                                                      1.65, 1.76, 1.86, 2.02};

// Every chrome caption is stretched this much across after each pose.
inline constexpr float EXTENDED_WIDTH = 1.58f;
// Atlas pixels added to every chrome advance (the main lettering adds +6.3).
inline constexpr float LETTER_TRACKING = -3.0f;
// The combo parts' fit: base scale and the limit of their stretched width.
inline constexpr float COMBO_WORD_SCALE = 0.59f;
inline constexpr float COMBO_WORD_LIMIT = 220.0f;
inline constexpr float COMBO_NUMBER_SCALE = 0.69f;
inline constexpr float COMBO_NUMBER_LIMIT = 160.0f;
// Units between the stretched combo word and number.
inline constexpr float COMBO_GAP = 16.0f;

// The index of a tier's row; tiers outside 1 to 8 read the nearest row.
int row(int tier);
double word_time(int tier);         // REVEALS less WORD_ADVANCE
float title_base_scale(int tier);   // 1.12 + 0.045 (tier - 1)
float title_width_limit(int tier);  // min(523, 439 + 14 (tier - 1))
int flakes_per_burst(int tier);     // 5 + 2 tier
inline constexpr int MOST_FLAKES_PER_BURST = 5 + 2 * TIERS;

// The six colours of a tier by role from its silver: key, light, steel, edge, depth, highlight.
std::array<Color, 6> palette(Color silver);

// One chrome letter's advance in caption units for a cell `region_width` atlas pixels wide.
float chrome_advance(float region_width);
// The resting scale of a caption `width` units wide (unstretched) so that, stretched, it keeps
// within `limit`.
float chrome_type_scale(float width, float base_scale, float limit);

// A posed letter, in caption units.
struct LetterSettle {
  Vector2 position;
  float rotation = 0.0f;
  Vector2 scale{0.5f, 0.5f};
};
// Keeps 24 % of the pose's sideways offset from the letter's rest (`rest` its pen position in
// a word `width` wide), 20 % of its height, 13 % of its turn and 26 % of its squash about the
// resting scale 0.5: the word stands nearly rigid, like one stamped piece of metal.
LetterSettle settle_letter(const LetterSettle& posed, float rest, float width);

// The landing of the title on its clock `t`: a short bump 0.30 to 0.54 s in.
float landing_impact(float t);
// The lettering's landing light: the bump times min(1, 0.15 tier).
float landing_light(int tier, float t);
// Units the title hops up at the bump's peak: 3 at tier 7, 6 at tier 8, none before.
float landing_hop(int tier);

// A reflection burst: at (x times the caption edge, y), `start` seconds on the title clock.
struct Reflection {
  float x;
  float y;
  float start;
  float strength;
};
std::span<const Reflection> reflections(int tier);

// The light running along cleared line `index` (in lane order) at `age`: two soft spots at one
// point, shown only while the intensity is above 0.01. Even lanes run from `from` to `to`, odd
// ones back.
struct LaneFlash {
  bool shown = false;
  Vector2 point;
  Vector2 size;        // the outer spot, 207 along the lane and 52 across
  float intensity = 0;  // outer spot light at 0.68 of it, inner highlight 0.61 the size at 0.60
};
LaneFlash lane_flash(const LaneAxis& axis, int index, float age);

// The snap of light that opens a burst, `e` seconds into it.
struct BurstSnap {
  Vector2 glow_size;  // key colour
  float glow_alpha = 0;
  Vector2 core_size;  // highlight
  float core_alpha = 0;
};
// Whether a burst shows at all: e in (0, 1.23) and an opacity above 0.01.
bool burst_shown(float e, float opacity);
BurstSnap burst_snap(float e, float opacity, float strength);

// Flake `i` of burst number `k` about `origin`.
struct FlakePose {
  bool shown = false;  // only while its phase lies in (0, 1)
  Vector2 point;
  float size = 0;
  float angle = 0;  // the flake's turn
  float alpha = 0;
  float flip = 0;   // its spin about its long axis, -1 to 1
  float flash = 0;  // how much it faces the light
  bool dot = false;  // every sixth is a round dot
};
FlakePose flake_pose(Vector2 origin, float e, float opacity, float strength, int k, int i);
// Whether a glint, a square of `side` about `centre`, may cover a pixel of `flake` (its body,
// its shadow and their antialiased edges), with room to spare.
bool glint_touches_flake(Vector2 centre, float side, const FlakePose& flake);

// The flake's outline and its highlight band, unit coordinates.
inline constexpr std::array<Vector2, 8> FLAKE_SHAPE = {{{-0.82f, -0.37f},
                                                        {-0.55f, -0.67f},
                                                        {0.52f, -0.61f},
                                                        {0.84f, -0.28f},
                                                        {0.72f, 0.53f},
                                                        {0.37f, 0.71f},
                                                        {-0.60f, 0.54f},
                                                        {-0.89f, 0.21f}}};
inline constexpr std::array<Vector2, 4> FLAKE_REFLECTION = {
    {{-0.73f, -0.18f}, {0.72f, -0.33f}, {0.78f, -0.09f}, {-0.71f, 0.06f}}};
// The colour of each corner of a flake's body as it turns (`flip`), at `opacity`.
std::array<Color, 8> flake_corners(const std::array<Color, 6>& palette, float flip, float opacity);

}  // namespace line_clears::chrome
