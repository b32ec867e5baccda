#pragma once
// The Opal look's clear as plain data: per-tier gem colours, times, title fit, spectral amount
// and refraction events, the palette a gem gives, and the pure rules of its motifs (the light
// running along each cleared line, the refractions with their echoes, the sparks they throw).
// The effect node only draws what these describe; the family's members share the timing.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/math.hpp"
#include "feedback/line_clears/lettering/progression_tables.hpp"

namespace line_clears::opal {

using engine::Color;
using engine::Rect2;
using engine::Vector2;

inline constexpr int TIERS = 8;

// Per tier, index tier - 1.
inline constexpr std::array<Color, TIERS> TINTS = {
    Color::hex_rgb(0x4EB9F1), Color::hex_rgb(0x9A76E8), Color::hex_rgb(0x36C7AA),
    Color::hex_rgb(0xEBA342), Color::hex_rgb(0xEB659E), Color::hex_rgb(0x667BE5),
    Color::hex_rgb(0x50BBD7), Color::hex_rgb(0xB976E0)};
// When the word is revealed; it starts to enter WORD_ADVANCE earlier.
inline constexpr std::array<double, TIERS> REVEALS = {0.34, 0.39, 0.42, 0.43,
                                                      0.44, 0.46, 0.49, 0.52};
// The age at which the effect hides itself: the whole family's lifetime.
inline constexpr std::array<double, TIERS> HOLDS = {1.94, 2.39, 2.67, 2.86,
                                                    3.02, 3.20, 3.44, 3.73};
inline constexpr std::array<double, TIERS> BONUS = {0.97, 1.14, 1.36, 1.51,
                                                    1.69, 1.78, 1.87, 2.04};

// The index of a tier's row; tiers outside 1 to 8 read the nearest row.
int row(int tier);
float title_base_scale(int tier);   // 1.04 + 0.046 (tier - 1)
float title_width_limit(int tier);  // min(520, 437 + 14 (tier - 1))
float spectrum(int tier);           // 0.32 + 0.069 (tier - 1), the shader's play of colour
int sparks_per_refraction(int tier);  // 4 + tier

// A refraction: at (x times the caption edge, y), `start` seconds after the word time.
struct Glint {
  float x;
  float y;
  float start;
  float strength;
};
std::span<const Glint> glints(int tier);

// The lights the refractions and their sparks take, by (tier + event + spark) mod 5.
inline constexpr std::array<Color, 5> SPECTRAL_LIGHTS = {
    Color::hex_rgb(0x67E2F2), Color::hex_rgb(0x9C83F8), Color::hex_rgb(0xF78DD3),
    Color::hex_rgb(0xFFD68F), Color::hex_rgb(0x80DCC8)};

// From tier 6 on every refraction comes back this much later, nearer the middle and weaker.
inline constexpr int ECHO_FROM_TIER = 6;
inline constexpr float ECHO_DELAY = 1.21f;
inline constexpr float ECHO_REACH = 0.87f;
inline constexpr float ECHO_OPACITY = 0.36f;
inline constexpr float ECHO_STRENGTH = 0.74f;

// The six colours of a tier (light, middle, foot, wall, dark, accent) from its gem; the light
// edition's face is the gem darkened by 0.31, with less gleam and a deeper foot.
std::array<Color, 6> palette(Color gem, bool light_edition);

// One refraction as drawn at a moment: where, how long since it began, its opacity factor, its
// strength and the index of its event in the tier's list (echoes keep their event's index).
struct Refraction {
  Vector2 origin;
  float elapsed = 0;
  float opacity = 0;
  float strength = 0;
  int event = 0;
  bool echo = false;
};
// The refractions of a tier at word time `t` with the caption edge `edge` and the effect's
// `fade`: every event, then (from tier 6) every echo, in that order.
std::vector<Refraction> refractions(int tier, float edge, float t, float fade);

// The flash of a refraction: its glow's size and opacity; zero while it does not show (before
// it begins, from 1.20 s on, or at an opacity of 0.01 or less).
struct FlashPose {
  bool shown = false;
  Vector2 size;
  Color tone;
  float opacity = 0;
};
FlashPose flash_pose(const Refraction& refraction, int tier);

// Spark `index` of a refraction: shown only while 0 < phase < 1.
struct SparkPose {
  bool shown = false;
  Vector2 point;
  Color tone;
  float radius = 0;  // the glow is 6.8 radii square, the core 0.65 radii round
  float alpha = 0;
};
SparkPose spark_pose(const Refraction& refraction, int index, int tier);

// The light along cleared line `index` (rows first, then columns) at `age`: three glows that
// sweep along it, every odd line the other way; none while its exposure is 0.01 or less.
struct LineGlow {
  Vector2 point;
  Vector2 size;
  int palette_role = 1;  // middle for the outer two, foot for the middle one
  float opacity = 0;
};
struct LineLight {
  bool shown = false;
  std::array<LineGlow, 3> glows{};
};
inline constexpr float LINE_LIGHT_START = 0.025f;
inline constexpr float LINE_LIGHT_STEP = 0.043f;
LineLight line_light(const LaneAxis& axis, int index, float age);

}  // namespace line_clears::opal
