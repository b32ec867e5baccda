#pragma once
// The Apricot look's clear progression as plain data: the eight tier words, its per-tier times,
// widths, scales and palettes (tiers 3 to 8), the lanes of the cleared lines and the seeds that
// fly from their ends. Seeds come from a generator seeded per tier, so one clear always looks
// the same.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"

namespace line_clears {

using engine::Color;
using engine::Rect2;
using engine::Vector2;

// The tier words, index tier - 1; fixed German words drawn from glyph images, never translated.
inline constexpr std::array<std::string_view, 8> WORDS = {"Sauber!",     "Doppelt!",  "Dreifach!",
                                                          "Vierfach!",   "Fünffach!", "Sechsfach!",
                                                          "Siebenfach!", "Achtfach!"};

// Per-tier tables of tiers 3 to 8, index tier - 3 (progression_row()).
inline constexpr std::array<double, 6> WORD_TIMES = {0.53, 0.43, 0.46, 0.48, 0.50, 0.54};
inline constexpr std::array<double, 6> DURATIONS = {3.16, 2.91, 3.10, 3.26, 3.48, 3.79};
inline constexpr std::array<double, 6> BONUS_TIMES = {1.58, 1.66, 1.82, 1.86, 1.97, 2.12};
inline constexpr std::array<float, 6> TITLE_WIDTHS = {476, 476, 476, 476, 501, 520};

// A three-line progression's clock runs 12 % fast.
inline constexpr double TIER_THREE_CLOCK = 1.12;
inline constexpr std::uint64_t SEED_BASE = 41131;
inline constexpr Color AQUA_TONE = Color::hex_rgb(0x44C9D6);
inline constexpr float AQUA_MIX = 0.38f;

// The row of the per-tier tables; a tier below 3 (which the dispatcher never launches this
// effect for) uses the first row rather than reading before the tables.
int progression_row(int tier);
// The clock rate of a tier: 1.12 at tier 3, else 1.
double progression_clock(int tier);
// 1.17 + 0.024 (tier - 3), plus 0.12 from tier 7.
float progression_base_scale(int tier);

// The six colours of a tier in palette order (light, middle, foot, wall, dark, accent); the
// turquoise edition mixes each 38 % toward #44C9D6.
std::array<Color, 6> progression_palette(int tier, bool aqua);

// One lane per cleared line, rows first in the order given, then columns.
struct LaneAxis {
  Vector2 from;
  Vector2 to;
  bool vertical = false;
};
std::vector<LaneAxis> lane_axes(const Rect2& area, std::span<const std::int32_t> rows,
                                std::span<const std::int32_t> columns, float pitch);

struct Seed {
  Vector2 origin;  // a lane end
  float delay = 0;
  Vector2 drift;
  float turn = 0;
  float size = 0;
  float life = 0;
};
// Four seeds from each end of every lane (three at tier 8), drawn from the tier's generator.
std::vector<Seed> progression_seeds(int tier, const std::vector<LaneAxis>& axes);

// A seed on its flight from its lane end, pulled into the caption's box (x within the caption
// edge, y within -38 to 79), to the word's middle, curling sideways on the way.
struct SeedPose {
  bool shown = false;  // only while 0 < (age - delay) / life < 1
  Vector2 point;
  float turn = 0;
  float radius = 0;
  float opacity = 0;
};
Vector2 seed_start(const Seed& seed, float caption_edge);
// A seed's five corners about its point at `radius`, before it is turned.
std::array<Vector2, 5> seed_corners(float radius);
SeedPose seed_pose(const Seed& seed, float age, float caption_edge, int tier);

}  // namespace line_clears
