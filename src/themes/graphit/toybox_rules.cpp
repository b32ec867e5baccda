/*
 * Turns progress, strength, combo and count values into the scales, offsets, shadows and chip
 * lists of the look. The functions are plain formulas; the only thing kept between calls is the
 * palette table, built on first use and read by color_index. In a settle, settle_depth supplies
 * the amount that contact_shadow then blends by. Inputs are clamped only where a function does it
 * itself; elsewhere the caller must keep them in range.
 */
#include "themes/graphit/toybox_rules.hpp"

#include <algorithm>
#include <cmath>

#include "themes/graphit/theme.hpp"

namespace themes::toybox {

namespace {

double smoothstep(double e0, double e1, double x) {
  const double u = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
  return u * u * (3.0 - 2.0 * u);
}

constexpr float kHueTie = 1e-5f;

Vector2 toward(Vector2 target, float by) {
  return Vector2{1, 1}.lerp(target, by);
}

}  // namespace

float snap_tuning(float value) {
  // Clamping comes first so that rounding cannot leave the range: 1.13 is 22.6 steps, rounds to 23
  // and returns as 1.15.
  return std::round(std::clamp(value, 0.0f, 2.0f) * 20.0f) / 20.0f;
}

const std::array<Color, 5>& toybox_palette() {
  static const std::array<Color, 5> palette = [] {
    std::array<Color, 5> out{};
    for (int i = 0; i < 5; ++i) out[std::size_t(i)] = GraphiteTheme::LOOK.palette[i];
    return out;
  }();
  return palette;
}

int color_index(Color tint) {
  const float hue = tint.get_h();
  int best = 0;
  // A wrapped hue distance is at most 0.5, so starting at 2 lets slot 0 win the first comparison.
  float nearest = 2.0f;
  for (int i = 0; i < 5; ++i) {
    float d = std::fabs(hue - toybox_palette()[std::size_t(i)].get_h());
    // Hue is a circle of length 1: 0.98 and 0.02 differ by 0.96 directly but by 0.04 across the
    // wrap.
    d = std::min(d, 1.0f - d);
    // A later slot must be nearer by more than the float noise of two hues read from colours,
    // so a tint halfway between two slots keeps the earlier one.
    if (d < nearest - kHueTie) {
      nearest = d;
      best = i;
    }
  }
  return best;
}

Vector2 pickup_scale(float tray_scale, double progress, float strength) {
  const double p = std::clamp(progress, 0.0, 1.0);
  const float base = tray_scale + (1.0f - tray_scale) * float(1.0 - std::pow(1.0 - p, 2.6));
  // The press half-wave fills the first 0.36 of the pickup and the lift starts at 0.24, so the two
  // overlap briefly. From a tray scale of 0.5 at strength 1, progress 0.18 gives a base near 0.70
  // and a squashed scale of about (0.74, 0.61).
  const float press = float(std::sin(engine::kPi * std::clamp(p / 0.36, 0.0, 1.0)));
  const float lift = float(std::sin(engine::kPi * std::clamp((p - 0.24) / 0.76, 0.0, 1.0)));
  return Vector2{base, base} +
         (Vector2{0.04f, -0.09f} * press + Vector2{-0.022f, 0.105f} * lift) * strength;
}

Vector2 drag_art_offset(double progress, float lift, bool reduced) {
  if (reduced) return HELD_OFFSET;
  const double p = std::clamp(progress, 0.0, 1.0);
  const float remaining = float(std::pow(1.0 - p, 2.7));
  // The rebound stays zero until 0.45 and peaks at 0.725, when little of the starting offset
  // remains; subtracting it from y lifts the art above its resting place.
  const float rebound = float(std::sin(engine::kPi * smoothstep(0.45, 1.0, p)));
  return HELD_OFFSET * (1.0f - remaining) +
         Vector2{0.0f, lift * remaining - PICKUP_REBOUND * rebound};
}

double pickup_ease(double progress, bool reduced) {
  if (reduced) return 1.0;
  return 1.0 - std::pow(1.0 - std::clamp(progress, 0.0, 1.0), 3.0);
}

Vector2 landing_scale(float strength) {
  return toward(SETTLE_SQUASH, strength);
}

Vector2 settle_stretch(float strength) {
  return toward(SETTLE_STRETCH, strength);
}

float settle_depth(float strength) {
  // The default strength 1.15 gives 0.897; from about 1.28 the depth stays at 1, while the squash
  // keeps growing.
  return std::clamp(0.78f * strength, 0.0f, 1.0f);
}

ContactShadow contact_shadow(float amount) {
  return {CONTACT_SHADOW.lerp(CONTACT_PRESSED, amount),
          CONTACT_OFFSET.lerp(CONTACT_PRESSED_OFFSET, amount),
          std::round(CONTACT_SIZE + (CONTACT_PRESSED_SIZE - CONTACT_SIZE) * amount)};
}

float heart_pop(int combo, bool from_clear) {
  const float strength = float(std::min(std::max(combo, 0), 12)) / 12.0f;
  if (from_clear) return 1.14f + (1.23f - 1.14f) * strength;
  return SCORE_HEART_SCALE.x + (SCORE_HEART_SCALE.y - SCORE_HEART_SCALE.x) * strength;
}

Vector2 digit_squash(int combo) {
  const float strength = float(std::min(std::max(combo, 0), 12)) / 12.0f;
  return {1.018f, 0.959f + (0.924f - 0.959f) * strength};
}

float bump_weight(int lines, float clear_intensity) {
  // At intensity 1.2 one line gives 0.684 and two give 0.84; three would give 0.996 and already
  // meet the cap.
  return std::min(0.95f, clear_intensity * (0.44f + 0.13f * float(std::min(lines, 4))));
}

Vector2 board_press_scale(float amount) {
  return {1.0f + 0.006f * amount, 1.0f - 0.016f * amount};
}

Vector2 board_shadow_offset(float amount) {
  // During the rebound the amount is negative: the board's scale overshoots, but the shadow holds
  // its rest offset.
  return Vector2{5, 15}.lerp(Vector2{3, 7}, std::max(0.0f, amount));
}

Vector2 gear_shadow_offset(float depth) {
  return Vector2{4, 7}.lerp(Vector2{1, 2}, depth);
}

float gear_shadow_size(float depth) {
  return std::round(14.0f + (7.0f - 14.0f) * depth);
}

int clear_chip_count(int cells, float particle_amount) {
  return std::clamp(int(std::lround(0.95 * double(cells) * double(particle_amount))), 0,
                    CLEAR_CHIP_LIMIT);
}

int placement_chip_limit(float particle_amount) {
  // CONTACT_CHIP_LIMIT is the count at amount 1, not a ceiling: amount 2 allows 16.
  return int(std::lround(double(CONTACT_CHIP_LIMIT) * double(particle_amount)));
}

int score_chip_count(float particle_amount) {
  return int(std::lround(3.0 * double(particle_amount)));
}

std::vector<PlacementChip> placement_chips(const std::vector<int>& placed,
                                           const std::array<bool, 64>& occupied, int limit) {
  std::vector<PlacementChip> out;
  // The loop tests the limit only after adding a chip, so without this return a limit of 0 would
  // still yield one.
  if (limit <= 0) return out;
  static constexpr std::array<Vector2, 4> kSides{Vector2{-1, 0}, Vector2{1, 0}, Vector2{0, -1},
                                                 Vector2{0, 1}};
  for (const int cell : placed) {
    const int column = cell % 8;
    const int row = cell / 8;
    for (const Vector2 side : kSides) {
      const int c = column + int(side.x);
      const int r = row + int(side.y);
      const bool on_board = c >= 0 && c < 8 && r >= 0 && r < 8;
      // The board test must come first, as it keeps the index within the 64 cells. For cell 0,
      // left and up fall off the board and count as open.
      if (on_board && occupied[std::size_t(r * 8 + c)]) continue;
      out.push_back({cell, side});
      if (int(out.size()) >= limit) return out;
    }
  }
  return out;
}

}  // namespace themes::toybox
