/*
 * Turns a tier and an age into positions, sizes and opacities, and keeps no state, so equal inputs
 * give equal frames. Every tier is clamped first, which keeps the table lookups in range. Puffs
 * take two steps: puff_sites gives each centre and start, and puff and motif then pose it for a
 * time counted from that start. What has faded out is left out of the lists or returned with shown
 * false.
 */
#include "feedback/line_clears/felt/felt_timing.hpp"

#include <algorithm>
#include <cmath>

#include "feedback/effect_math.hpp"
#include "feedback/line_clears/felt/felt_tables.hpp"

namespace line_clears::felt {

namespace {

std::size_t row(int tier) {
  return static_cast<std::size_t>(clamp_tier(tier) - 1);
}

// Over a life of 0 to 1 this rises in the first 15 percent, holds at 1 until 0.68 and reaches 0 at
// 1.
float loop_opacity(float x) {
  return feedback::smoothstep(0.0f, 0.15f, x) * (1.0f - feedback::smoothstep(0.68f, 1.0f, x));
}

}  // namespace

int clamp_tier(int tier) {
  return std::clamp(tier, 1, 8);
}

double word_time(int tier) {
  return FELT_DELAYS[row(tier)] - WORD_ADVANCE;
}

double lifetime(int tier) {
  return FELT_DURATIONS[row(tier)];
}

double bonus_time(int tier) {
  return FELT_BONUSES[row(tier)];
}

// Stops at 0, so an age past the lifetime never gives a negative countdown.
double remaining(int tier, double age) {
  return std::max(0.0, lifetime(tier) - age);
}

bool shows_combo(int tier) {
  return clamp_tier(tier) > 1;
}

std::vector<engine::Color> palette(int tier) {
  std::vector<engine::Color> out;
  for (std::uint32_t hex : FELT_COLORS[row(tier)]) out.push_back(engine::Color::hex_rgb(hex));
  // Taken as a copy because the push_back below may move the vector's storage, which would leave a
  // reference dangling.
  const engine::Color first = out.front();
  const float f = 0.64f;
  out.push_back({first.r + (1 - first.r) * f, first.g + (1 - first.g) * f,
                 first.b + (1 - first.b) * f, first.a});
  return out;
}

float title_scale(int tier) {
  return 1.0f + 0.048f * float(clamp_tier(tier) - 1);
}

// Only tier 8 meets the cap: tier 7 gives 518, while tier 8 would give 531 and is held at 522.
float title_width_limit(int tier) {
  return std::min(522.0f, 440.0f + 13.0f * float(clamp_tier(tier) - 1));
}

double spring(double t) {
  const double u = std::max(t, 0.0);
  return std::sin(21.0 * u) * std::exp(-7.7 * u);
}

// At rest, and before the word time, the spring is 0 and the scale exactly 1. Its first peak is
// about 0.60, where tier 8 is about 1.05 wide, 0.84 high and 4.8 units lower.
SpringPose spring_pose(int tier, double t) {
  const float s = static_cast<float>(spring(t));
  const float squash = 0.15f + 0.015f * float(clamp_tier(tier));
  return {{1.0f + 0.087f * s, 1.0f - s * squash}, 8.0f * s};
}

double bead_start(int axis_index) {
  return 0.024 + BEAD_LINE_STAGGER * axis_index;
}

std::vector<SoftSpot> beads(const std::vector<LineAxis>& axes, double age) {
  using feedback::smoothstep;
  std::vector<SoftSpot> out;
  for (std::size_t i = 0; i < axes.size(); ++i) {
    const float time = static_cast<float>(age - bead_start(int(i)));
    const float opacity = smoothstep(0.0f, 0.096f, time) * (1.0f - smoothstep(0.20f, 0.59f, time));
    // Skips rather than stops, since a later line starts later and may still be lit when an
    // earlier one is out.
    if (opacity <= 0.01f) continue;
    // The sine of an eased half turn swells the reach from 26 to 40 and brings it back to 26 by
    // 0.38 s.
    const float reach = 26.0f + 14.0f * std::sin(engine::kPi * smoothstep(0.0f, 0.38f, time));
    const float spread = smoothstep(0.0f, 0.31f, time);
    for (int k = 0; k < BEADS_PER_LINE; ++k) {
      // Bead 3 stays at the middle. At full spread the outer beads lie at 0.095 and 0.905 of the
      // line, short of its ends.
      const float w = 0.5f + float(k - 3) * 0.135f * spread;
      const engine::Vector2 at = axes[i].from + (axes[i].to - axes[i].from) * w;
      out.push_back({at, {1.7f * reach, 1.25f * reach}, 1, opacity * 0.46f});
    }
  }
  return out;
}

// Only x grows with the caption edge; y is a fixed distance. With an edge of 200, tier 8's first
// puff lies at (-14, 77).
std::vector<PuffSite> puff_sites(int tier, float caption_edge) {
  const TierPuffs& table = PUFFS[row(tier)];
  std::vector<PuffSite> out;
  for (int j = 0; j < table.count; ++j) {
    const Puff& p = table.puffs[std::size_t(j)];
    out.push_back({{p.x * caption_edge, p.y}, p.start, p.strength, p.motif});
  }
  return out;
}

PuffDrawing puff(int tier, int index, engine::Vector2 center, double tau_d, float fade) {
  using feedback::smoothstep;
  PuffDrawing out;
  const float tau = static_cast<float>(tau_d);
  // Written as a negation so that a NaN time is rejected too. The longest-lived tuft ends at 1.13,
  // so this limit cuts none short.
  if (!(tau > 0.0f && tau < 1.28f)) return out;
  out.shown = true;
  const float open = smoothstep(0.0f, 0.24f, tau);
  const float air = (1.0f - smoothstep(0.05f, 0.49f, tau)) * open;
  out.body = {center, engine::Vector2{146.0f, 99.0f} * (0.68f + 0.42f * open), 0,
              air * fade * 0.94f};
  const int tufts = 6 + clamp_tier(tier);
  for (int i = 0; i < tufts; ++i) {
    const float phase = (tau - 0.024f * float(i % 4)) / (0.68f + 0.067f * float(i % 7));
    // Besides hiding unborn and spent tufts, this keeps the base of the power below positive.
    if (!(phase > 0.0f && phase < 1.0f)) continue;
    // A step of about 137.5 degrees keeps successive tufts from lining up, and the puff's index
    // turns the whole pattern.
    const float angle = 2.39996f * float(i) + 1.40f * float(index);
    const float radius = (1.0f - std::pow(1.0f - phase, 2.8f)) * (24.0f + 8.0f * float(i % 5));
    const engine::Vector2 point =
        center + engine::Vector2{std::cos(angle), 0.73f * std::sin(angle)} * radius +
        engine::Vector2{0.0f, 19.0f * phase * phase};
    const float size = (4.1f + 1.4f * float(i % 3)) * (1.0f - 0.29f * phase);
    const float alpha = fade * loop_opacity(phase) * (0.57f + 0.11f * float(i % 3));
    out.tufts.push_back(
        {{point, {4.1f * size, 4.1f * size}, 0, alpha * 0.69f}, point, 0.43f * size, alpha});
  }
  return out;
}

MotifPose motif(int tier, engine::Vector2 root, double tau_d, float fade, float strength,
                float aspect) {
  using feedback::smoothstep;
  MotifPose out;
  const float tau = static_cast<float>(tau_d);
  const float alpha =
      smoothstep(0.025f, 0.18f, tau) * (1.0f - smoothstep(0.92f, 1.59f, tau)) * fade;
  if (alpha <= 0.01f) return out;
  const float s = std::clamp(tau, 0.0f, 1.6f);
  const float spring_v = std::sin(13.0f * s) * std::exp(-3.8f * s);
  const float lift = std::sin(3.31f * s) * std::exp(-0.87f * s);
  // The root's sign picks the way out from the word's centre; a root at exactly 0 goes right or
  // down.
  const float side = root.x < 0.0f ? -1.0f : 1.0f;
  const float vertical = root.y < 0.0f ? -1.0f : 1.0f;
  const float height = 33.0f + 4.2f * float(clamp_tier(tier)) + 9.0f * strength;
  const float grow = height * (0.55f + 0.45f * smoothstep(0.03f, 0.24f, s));
  out.shown = true;
  out.point = root + engine::Vector2{side * (6.0f + 8.0f * s), vertical * (9.0f + 15.0f * lift)};
  // Width and height take the spring with opposite signs, so the motif flattens as it widens.
  out.size = {aspect * grow * (1.0f + 0.30f * spring_v), grow * (1.0f - 0.19f * spring_v)};
  out.rotation = side * (0.22f + 0.40f * spring_v);
  out.opacity = alpha;
  return out;
}

}  // namespace line_clears::felt
