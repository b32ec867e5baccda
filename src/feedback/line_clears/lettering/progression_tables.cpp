/*
 * Supplies the numbers the clear progression is drawn from: colours, caption scale, lane axes and
 * the flight of the seeds. The tier is clamped to 3 to 8 wherever it picks a palette or a scale.
 * The axes from lane_axes feed progression_seeds once, and seed_pose then places each seed for any
 * age. No state is kept between calls, so equal input gives equal output.
 */
#include "feedback/line_clears/lettering/progression_tables.hpp"

#include <algorithm>

#include <cmath>

#include "engine/os/rng.hpp"
#include "feedback/effect_math.hpp"

namespace line_clears {
namespace {

// progression_row picks the row, so the rows must stay in tier order starting at 3.
constexpr std::array<std::array<std::uint32_t, 6>, 6> kPalettes = {{
    {0xFFE6E5, 0xEF80A2, 0xCA336D, 0x92264E, 0x431537, 0xFFD1AD},  // 3 rose
    {0xFFF2AE, 0xF5B83C, 0xC68418, 0xA66415, 0x5C371B, 0xFFF0AA},  // 4 gold
    {0xDAF3FF, 0x569FFF, 0x2559CE, 0x2E428E, 0x192852, 0xC4DFFF},  // 5 blue
    {0xCEFFE7, 0x46CBA6, 0x128667, 0x20674E, 0x143C32, 0xE0FEC6},  // 6 green
    {0xF2E3FF, 0xAD68F3, 0x7138B8, 0x583287, 0x341757, 0xE4C9FF},  // 7 violet
    {0xFFD6EC, 0xF450A5, 0xC01973, 0x8D115D, 0x4B103E, 0xFFB8DE},  // 8 pink
}};

}  // namespace

int progression_row(int tier) {
  return std::clamp(tier, 3, 8) - 3;
}

double progression_clock(int tier) {
  return tier == 3 ? TIER_THREE_CLOCK : 1.0;
}

float progression_base_scale(int tier) {
  const int t = std::clamp(tier, 3, 8);
  // Tiers 7 and 8 get an extra step: tier 6 gives 1.242 and tier 7 gives 1.386.
  return 1.17f + 0.024f * float(t - 3) + (t >= 7 ? 0.12f : 0.0f);
}

std::array<Color, 6> progression_palette(int tier, bool aqua) {
  std::array<Color, 6> palette;
  const auto& row = kPalettes[std::size_t(progression_row(tier))];
  for (std::size_t i = 0; i < palette.size(); ++i) {
    palette[i] = Color::hex_rgb(row[i]);
    if (aqua) palette[i] = palette[i].lerp(AQUA_TONE, AQUA_MIX);
  }
  return palette;
}

std::vector<LaneAxis> lane_axes(const Rect2& area, std::span<const std::int32_t> rows,
                                std::span<const std::int32_t> columns, float pitch) {
  std::vector<LaneAxis> axes;
  for (const std::int32_t r : rows) {
    // Half a cell puts the line through the middle of the row: row 2 at pitch 74 lies 185 below
    // the area's top.
    const float y = area.position.y + (float(r) + 0.5f) * pitch;
    axes.push_back({{area.position.x, y}, {area.end().x, y}, false});
  }
  for (const std::int32_t c : columns) {
    const float x = area.position.x + (float(c) + 0.5f) * pitch;
    axes.push_back({{x, area.position.y}, {x, area.end().y}, true});
  }
  return axes;
}

std::vector<Seed> progression_seeds(int tier, const std::vector<LaneAxis>& axes) {
  engine::Rng rng;
  // A fresh generator seeded by the tier repeats the same scatter at each launch. The floor at 0
  // keeps a negative tier from wrapping to a huge unsigned value.
  rng.seed(SEED_BASE + std::uint64_t(std::max(tier, 0)));
  const int per_end = tier == 8 ? 3 : 4;
  std::vector<Seed> seeds;
  seeds.reserve(axes.size() * 2 * std::size_t(per_end));
  for (std::size_t i = 0; i < axes.size(); ++i) {
    for (const Vector2 end : {axes[i].from, axes[i].to}) {
      for (int j = 0; j < per_end; ++j) {
        Seed seed;
        seed.origin = end;
        seed.delay = 0.25f + 0.055f * float(i) + 0.034f * float(j);
        // The order of these draws is part of the result: adding or moving one changes the seeds
        // that follow.
        seed.drift.x = float(rng.randf_range(-126.0, 126.0));
        seed.drift.y = float(rng.randf_range(-66.0, 65.0));
        seed.turn = float(rng.randf_range(-engine::kPi, engine::kPi));
        seed.size = float(rng.randf_range(4.0, 10.5));
        seed.life = float(rng.randf_range(0.64, 1.10));
        seeds.push_back(seed);
      }
    }
  }
  return seeds;
}

Vector2 seed_start(const Seed& seed, float caption_edge) {
  // Lane ends outside the caption are pulled to its border. The edge must not be negative, as
  // std::clamp needs its lower bound first.
  return {std::clamp(seed.origin.x, -caption_edge, caption_edge),
          std::clamp(seed.origin.y, -38.0f, 79.0f)};
}

std::array<Vector2, 5> seed_corners(float radius) {
  const float r = radius;
  // The corners run round a convex outline, as the convex fill in _draw_seed expects.
  return {{{0.0f, -r},
           {0.57f * r, -0.15f * r},
           {0.45f * r, 0.48f * r},
           {-0.08f * r, 0.76f * r},
           {-0.54f * r, 0.11f * r}}};
}

SeedPose seed_pose(const Seed& seed, float age, float caption_edge, int tier) {
  SeedPose pose;
  const float p = (age - seed.delay) / seed.life;
  if (p <= 0.0f || p >= 1.0f) return pose;
  const Vector2 drift = seed.drift * Vector2(0.76f, 0.51f);
  const float curl = tier == 5 ? 0.48f : 0.20f;
  pose.shown = true;
  // The seed eases towards a point near (0, 21). The curl, at right angles to the drift, is zero
  // at both ends, so it bends the path without moving them.
  pose.point = seed_start(seed, caption_edge)
                   .lerp(Vector2(0.0f, 21.0f) + drift, feedback::smoothstep(0.0f, 1.0f, p)) +
               Vector2(drift.y, -drift.x) * (std::sin(engine::kPi * p) * curl);
  pose.turn = seed.turn + 2.3f * p;
  pose.radius = seed.size * engine::lerpf(1.0f, 0.46f, p);
  pose.opacity =
      feedback::smoothstep(0.0f, 0.13f, p) * (1.0f - feedback::smoothstep(0.55f, 1.0f, p));
  return pose;
}

}  // namespace line_clears
