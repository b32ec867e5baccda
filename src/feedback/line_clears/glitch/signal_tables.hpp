#pragma once
// The glitch clear as plain data: per-tier letter tints, trace counts and lives, the cue drive
// of the signal lettering, the pixel exit of the word, and the pure rules of what the effect
// draws (pixel patches on their 3-unit grid, the dust, the signal traces with their per-tier
// paths, the signal light and the pixels that break away from the dissolving word). All
// positions are in the effect's frame, given the title's position and the caption edge.

#include <array>
#include <vector>

#include "engine/core/math.hpp"

namespace line_clears::signal {

using engine::Color;
using engine::Vector2;

inline constexpr int TIERS = 8;

// Per tier, index tier - 1: the letters' face, how many traces and how long each lives.
inline constexpr std::array<Color, TIERS> TINTS = {
    Color::hex_rgb(0x8DF0FF), Color::hex_rgb(0xD6BBFF), Color::hex_rgb(0x98FFDB),
    Color::hex_rgb(0xA2CCFF), Color::hex_rgb(0xFFB6D8), Color::hex_rgb(0x9EA7FF),
    Color::hex_rgb(0xFF97E9), Color::hex_rgb(0xBDF8FF)};
inline constexpr std::array<int, TIERS> TRACE_COUNTS = {8, 12, 17, 22, 26, 32, 36, 46};
inline constexpr std::array<float, TIERS> TRACE_LIVES = {0.43f, 0.68f, 0.86f, 1.04f,
                                                         1.06f, 1.22f, 1.32f, 1.53f};
// The cold second light of traces, sweeps and pixels.
inline constexpr Color ICE = Color::hex_rgb(0x67DCFF);
// The board light's colour until the dispatcher gives the border breath's.
inline constexpr Color DEFAULT_BOARD_LIGHT = Color::hex_rgb(0xFF3EAD);
// The cells of a pixel patch, in the order they are added.
inline constexpr std::array<Vector2, 7> PATCH_OFFSETS = {
    {{0, 0}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {0, -1}, {1, 0}}};
// Patch origins snap to this grid.
inline constexpr float PATCH_GRID = 3.0f;

// The active disturbance on the word clock `t`: amount 0 to its intensity, phase 0 to 1 within
// its cue, its kind; all 0 between cues.
struct CueDrive {
  float amount = 0;
  float phase = 0;
  int kind = 0;
};
CueDrive cue_drive(int tier, float t);

// The word's dissolve: it lasts lerp(0.43, 0.72, (tier - 1) / 7) and ends at the lifetime.
float exit_duration(int tier);
float pixel_exit(int tier, float age, float lifetime);
float pixel_size(int tier);  // 4.9 + 0.38 tier, the dissolve's pixels in canvas units

// A filled square of a patch (or its halo): centre, side, colour with its opacity.
struct Square {
  Vector2 center;
  float side = 0;
  Color color;
};
// A patch of `count` (1 to 7) squares of cell `cell` about `point` snapped to the 3-unit grid,
// mirrored by `seed`: the first square's halo comes first, then the squares in order.
struct Patch {
  Vector2 origin;
  int squares = 0;  // halo included
  std::array<Square, 8> drawn{};
};
Patch pixel_patch(Vector2 point, float cell, int count, int seed, Color tint, float alpha);

// A dust mote: a soft glow and a one-square patch; shown only from an opacity of 0.018.
struct Mote {
  bool shown = false;
  Vector2 point;  // on the 2-unit grid
  float glow = 0;  // the glow's side
  float opacity = 0;
  float cell = 0;
};
int dust_count(int tier);
Mote dust_mote(int tier, int index, float t, float fade, Vector2 title, float edge);

// A signal trace: one patch on its tier's path; shown only from an opacity of 0.02.
struct Trace {
  bool shown = false;
  Vector2 point;
  float cell = 0;
  int squares = 0;
  Color tint;
  float opacity = 0;
};
Trace signal_trace(int tier, int index, float t, float fade, Vector2 title, float edge,
                   Color board_light);

// The soft sweeps of light beneath the traces from tier 4 on, none while the pulse is below 0.02.
struct Spot {
  Vector2 point;
  Vector2 size;
  Color tone;
  float opacity = 0;
};
std::vector<Spot> signal_light(int tier, float t, float fade, Vector2 title, float edge,
                               Color board_light);

// A pixel breaking away from the word while it dissolves; count 7 + 3 tier.
struct Detached {
  bool shown = false;
  Vector2 point;
  float cell = 0;
  int squares = 0;
  Color tint;
  float opacity = 0;
};
int detached_count(int tier);
// When pixel `index` leaves in the tier's order: 0 first, 1 last.
float exit_order(int tier, int index, float across, float height);
Detached detached_pixel(int tier, int index, float exit, Vector2 title, float edge,
                        Color board_light);

}  // namespace line_clears::signal
