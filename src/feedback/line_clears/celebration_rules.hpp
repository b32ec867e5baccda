#pragma once
// The celebration's rules as plain numbers: which combo levels are milestones, its clock
// constants, the inks and the palette it takes from the look, the count tile's turn, zoom, ink
// and shade, and which looks show its streak, veil, confetti and board pulse. No drawing here.

#include <array>
#include <string>

#include "engine/core/math.hpp"
#include "themes/shared/board_look.hpp"
#include "themes/shared/reward_colors.hpp"

namespace line_clears {

inline constexpr float TILE_SIZE = 125.0f;
inline constexpr float COUNT_LABEL_SIZE = 104.0f;
inline constexpr float WAVE_DURATION = 1.50f;
inline constexpr float FLIP_DURATION = 4.04f;
inline constexpr float FLIP_SPEED = 1.15f * 0.85f;
inline constexpr engine::Vector2 CAPTION_CENTER{198.0f, 114.0f};
inline constexpr engine::Vector2 WAVE_BURST_POINT{278.0f, 114.0f};  // at the number
inline constexpr float WAVE_POP = 0.12f;
inline constexpr float TURN_START = 0.42f;
inline constexpr float TURN_LENGTH = 0.40f;
inline constexpr float FLIP_POP = TURN_START + TURN_LENGTH * 0.89f;
inline constexpr float OUTLINE = 8.0f;
inline constexpr float VEIL_WIDTH = 0.19f;
inline constexpr float VEIL_RATE = 6.5f;        // strength per second
inline constexpr float VEIL_WIDTH_RATE = 0.45f;  // width per second
inline constexpr float CONFETTI_END = 0.80f;
inline constexpr float COUNT_FIT_WIDTH = 94.0f;
inline constexpr float COUNT_FONT_SIZE = 78.0f;
inline constexpr float OLD_FACE_GREY = 0.73f;

// Combo 5, 10, 25, 50, 100 and 200, then every multiple of 100 above 200.
bool is_milestone(int combo);
// The first milestone above `combo`.
int next_milestone(int combo);

// The darker or the lighter of two fixed inks, whichever contrasts more with the surface (the
// dark one on a tie).
engine::Color contrasting_ink(engine::Color surface);
// A hue-shifted companion of the ink that keeps 4.5 : 1 against the edge where it can.
engine::Color praise_tint(engine::Color accent, engine::Color ink, engine::Color edge);

struct CelebrationPalette {
  engine::Color heart;
  engine::Color word;
  engine::Color number;
  engine::Color contour;
  std::array<engine::Color, 5> confetti;
  engine::Color ambient;  // the edge motifs
};
// `number` is the combo caption colour the look gives the word colour.
CelebrationPalette celebration_palette(engine::Color heart, const themes::RewardColors& rewards,
                                       const themes::BoardLook& look, engine::Color number);

// 1 - (1 - p)³ of p clamped to 0..1.
float ease_out(float progress);
// The count tile's angle about its vertical axis at celebration age `age`: a lean back, a full
// turn with an overshoot, the settle.
float turn_angle(float age);
// The count tile's spring-in scale (never below 0.02).
float count_zoom(float age);
// "N×", never below 0.
std::string count_text(int count);
// The font size at which a count text `width_at_78` wide at size 78 fits 94 units.
float count_font_size(float width_at_78);
engine::Color count_ink(engine::Color tile);
// How strongly the shade behind the count darkens: 0 in the Glitch look.
float count_shade_strength(engine::Color tile, int look_id);
inline float count_shade_amount(float strength) { return 0.12f + 0.62f * strength; }
// The caption's zoom for a layout `width` wide.
float caption_zoom(float width);
// The veil's flare of a wave whose veil shows, at `age` (pop at `pop`).
float veil_boost(float age, float pop);

// What the look lets the celebration show.
struct CelebrationLook {
  bool own_atmosphere = false;  // Retro and Lumen
  bool veil = false;            // streak, veil and edge motifs (motion on)
  bool confetti = false;        // for this kind of celebration (motion on)
  bool pixel = false;           // Retro's pixel lettering
  bool board_pulse = true;      // a board clear's pulse
  bool plush = false;           // side pieces in every burst
  bool pencil = false;
};
CelebrationLook celebration_look(int look_id, const themes::BoardLook& look, bool reduced,
                                 bool board_clear);

}  // namespace line_clears
