#pragma once
// The neon clear as plain data: the secondary colour of each Neon edition, the discharges of
// each tier, the palette the edition's accent and the tier give, the charge that runs along
// the word, and the pure rules of a discharge (its path, head, tail and sparks). Positions are
// in the effect's frame, given the centre behind the title and the caption edge.

#include <array>
#include <span>

#include "engine/core/math.hpp"

namespace line_clears::neon {

using engine::Color;
using engine::Vector2;

inline constexpr int TIERS = 8;
inline constexpr int EDITIONS = 4;

// The edition's second colour, index edition 0 to 3.
inline constexpr std::array<Color, EDITIONS> SECONDARY = {
    Color::hex_rgb(0xBE73FF), Color::hex_rgb(0xFF8827), Color::hex_rgb(0x9E78FF),
    Color::hex_rgb(0xF7449A)};
// The options' defaults: the first edition's accent on a dark board.
inline constexpr Color DEFAULT_ACCENT = Color::hex_rgb(0xBCFF24);

// A discharge: where it leaves the word (anchor times the caption edge), the side it arcs to
// (-1 up, +1 down), its start after the word time and its size.
struct Cue {
  float anchor;
  float side;
  float start;
  float reach;
};
std::span<const Cue> cues(int tier);

// How much of the secondary colour the charged tones take: 0.20 at tier 1 to 0.56 at tier 8.
float hue_mix(int tier);
// The six colours: core, accent, base tint, wall, keyline, secondary.
std::array<Color, 6> palette(Color accent, int edition, int tier, bool light_edition);

// The charge of the lettering at word time `t`: the canvas x of its hot spot and its strength.
// `centre` is the title's canvas x; it runs once across the word (right to left at tiers 4 and
// 6) and at tiers 7 and 8 swings back and glows again.
struct Charge {
  float hot_spot = 0;
  float charge = 0;
  float clock = 0;
};
Charge charge_drive(int tier, float t, float centre, float edge);

// Discharge number `j`'s run: 0.66 + 0.066 tier + 0.077 (j mod 3) seconds.
float discharge_duration(int tier, int j);
// Its head at phase `p` (0 to 1) about `centre`.
Vector2 discharge_point(const Cue& cue, int j, int tier, float p, Vector2 centre, float edge);
int sparks_per_discharge(int tier);  // 2, 3 from tier 5, 4 at tier 8

// Discharge `j` as drawn at `time` after its start.
struct Spark {
  bool shown = false;
  Vector2 point;
  float glow = 0;    // the glow's side
  float radius = 0;  // the core's
  float shimmer = 0;
};
struct Discharge {
  bool shown = false;  // only while its phase lies in (0, 1)
  float phase = 0;
  Color tint;
  Vector2 crest;
  float alpha = 0;
  std::array<Vector2, 5> tail{};
  std::array<Spark, 4> sparks{};
};
Discharge discharge(const Cue& cue, int j, int tier, int edition, Color accent, float time,
                    float fade, Vector2 centre, float edge);

}  // namespace line_clears::neon
