#pragma once
// The Holo clear as plain data: the foil colours per tier and the palette and foil parameters
// they give, the orbs that sweep along the cleared lines, and the eight pearl figures around
// the word (a glint, an exchange, a comet, a fan, a figure eight, a fold, a firework, a gather
// and release) as pure functions of the time since the word time. The effect only draws them.

#include <array>
#include <span>
#include <vector>

#include "engine/core/math.hpp"
#include "feedback/line_clears/lettering/progression_tables.hpp"

namespace line_clears::holo {

using engine::Color;
using engine::Vector2;

inline constexpr int TIERS = 8;
inline constexpr std::array<Color, TIERS> FOIL_COLORS = {
    Color::hex_rgb(0x6479DA), Color::hex_rgb(0x9F50D4), Color::hex_rgb(0x13AA99),
    Color::hex_rgb(0xDD8B39), Color::hex_rgb(0xDB4D9B), Color::hex_rgb(0x5973DF),
    Color::hex_rgb(0x4F94C9), Color::hex_rgb(0xAD44CE)};
inline constexpr std::array<Color, 6> ORB_TONES = {
    Color::hex_rgb(0xEB69CC), Color::hex_rgb(0x39BBCE), Color::hex_rgb(0x8C71E3),
    Color::hex_rgb(0xEEC2AA), Color::hex_rgb(0xE881BD), Color::hex_rgb(0x70ADDD)};
// The figures stay over the board: their reach beside the word is at most this share of the
// board's width, whatever the word's own width.
inline constexpr float EDGE_SHARE = 0.43f;

// Any tone index, wrapping around the six tones (tone 6 is tone 0).
Color orb_tone(int index);

// highlight, base, foot, wall, shadow and a pale accent of the tier's foil colour.
std::array<Color, 6> palette(int tier);
float spectrum(int tier);        // 0.57 + 0.041 tier
float foil_color_mix(int tier);  // 0.84 + 0.012 tier
// Where the foil pattern stands on caption 0 (title), 1 (combo word) or 2 (number).
float foil_phase(int tier, float age, int caption);

// A soft spot to draw: a glow of `size` centred on `point`.
struct Spot {
  Vector2 point;
  Vector2 size;
  Color color;
  float opacity = 0;
};
// A pearl: a light orb of `size` in ORB_TONES[tone] (wrapped).
struct Pearl {
  Vector2 point;
  float size = 0;
  int tone = 0;
  float opacity = 0;
};
struct Figure {
  std::vector<Spot> spots;  // drawn under the pearls
  std::vector<Pearl> pearls;
};

// smoothstep(0, attack, p) (1 - smoothstep(release, 1, p)).
float pulse(float p, float attack = 0.14f, float release = 0.69f);

// The orbs sweeping along the cleared lines (rows, then columns) at `age`.
std::vector<Spot> board_orbs(std::span<const LaneAxis> axes, int tier, float age);

// The reach of the figures for a caption edge and a board width.
float figure_edge(float caption_edge, float board_width);

// The tier's figure at `time` after the word time, with the closing `fade`, the figure edge and
// the cleared lines (the gather pulls pearls from both ends of every one). `light` is the
// palette's highlight, which the fold's light takes.
Figure figure(int tier, float time, float fade, float edge, std::span<const LaneAxis> axes,
              Color light);

// The three soft spots of a light orb.
std::array<Spot, 3> light_orb(Vector2 point, float size, Color color, float opacity);

}  // namespace line_clears::holo
