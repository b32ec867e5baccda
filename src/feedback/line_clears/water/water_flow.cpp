#include "feedback/line_clears/water/water_flow.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace line_clears::water {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

float smoothstep(float a, float b, float x) {
  const float u = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
  return u * u * (3.0f - 2.0f * u);
}

float lerp(float a, float b, float w) { return a + (b - a) * w; }

float fract(float x) { return x - std::floor(x); }

Vector2 stream_head(float q) {
  const float c = smoothstep(0.0f, 0.83f, q);
  return {lerp(-0.82f, 0.77f, c), lerp(0.53f, -0.39f, c) + 0.12f * std::sin(2.0f * kPi * c)};
}

}  // namespace

const std::vector<int>& emission_patches(int tier) {
  static const std::array<std::vector<int>, 8> patches = {{{0}, {0, 1}, {0}, {1}, {1, 2}, {0, 1}, {0}, {0, 1, 2}}};
  return patches[std::size_t(std::clamp(tier, 1, 8) - 1)];
}

Color water_tone(int tier) {
  return Color::hex_rgb(WATER_TONES[std::size_t(std::clamp(tier, 1, 8) - 1)]);
}

FlowState WaterFlow::sample(int tier, float phase) {
  const float t = std::clamp(phase, 0.0f, 1.0f);
  const float s = smoothstep(0.0f, 0.80f, t);
  FlowState st{};
  auto& p0 = st[0];
  auto& p1 = st[1];
  auto& p2 = st[2];
  auto& r = st[3];
  switch (tier) {
    case 1:
      p0 = {lerp(-0.49f, 0.02f, s), 0.28f, lerp(0.18f, 0.57f, s), lerp(0.20f, 0.41f, s)};
      r = {-0.19f, 0, 0, 0};
      break;
    case 2: {
      const float a = smoothstep(0.08f, 0.64f, t);
      const float f = smoothstep(0.47f, 1.0f, t);
      p0 = {lerp(-0.70f, 0.04f, s), lerp(0.18f, 0.37f, f), 0.45f + 0.13f * s, 0.41f};
      p1 = {lerp(0.71f, 0.09f, a), lerp(-0.32f, 0.30f, a), 0.34f + 0.23f * f, 0.36f};
      r = {0.21f, -0.54f + 0.44f * f, 0, 0};
      break;
    }
    case 3: {
      const Vector2 head = stream_head(t);
      const Vector2 tail = stream_head(t - 0.20f);
      p0 = {head.x, head.y, 0.54f, 0.43f};
      p1 = {tail.x, tail.y, 0.57f, 0.45f};
      r = {-0.43f, -0.37f, 0, 0};
      break;
    }
    case 4: {
      const float spin = lerp(-2.23f, 2.10f, s);
      p0 = {0.0f, 0.04f, 0.69f, 0.43f};
      p1 = {std::cos(spin) * 0.47f, std::sin(spin) * 0.32f + 0.03f, 0.42f, 0.33f};
      r = {spin * 0.81f, spin + kPi / 2.0f, 0, 0};
      break;
    }
    case 5: {
      const float o = smoothstep(0.15f, 0.76f, t);
      p0 = {-0.07f, lerp(0.62f, 0.27f, s), 0.38f + 0.16f * s, 0.50f};
      p1 = {lerp(-0.09f, -0.70f, o), lerp(0.37f, -0.36f, o), 0.43f, 0.35f};
      p2 = {lerp(0.04f, 0.58f, s), lerp(0.48f, -0.12f, s), 0.46f, 0.38f};
      r = {0.10f, 0.61f, -0.59f, 0};
      break;
    }
    case 6: {
      const float m = smoothstep(0.25f, 0.86f, t);
      p0 = {lerp(-0.79f, 0.66f, s), lerp(0.30f, 0.20f, s), 0.72f, 0.40f};
      p1 = {lerp(0.18f, -0.23f, m), lerp(-0.58f, 0.50f, m), 0.39f, 0.60f};
      r = {-0.26f, 0.30f, 0, 0};
      break;
    }
    case 7: {
      const float front = lerp(-0.77f, 0.80f, s);
      const float curl = smoothstep(0.18f, 0.72f, t);
      p0 = {front, lerp(-0.26f, 0.36f, curl), 0.52f, 0.56f};
      p1 = {front - 0.25f, 0.24f + 0.13f * curl, 0.66f, 0.53f};
      r = {lerp(-0.51f, 0.33f, curl), -0.27f, 0, 0};
      break;
    }
    case 8: {
      const float i = smoothstep(0.03f, 0.33f, t);
      const float o = smoothstep(0.32f, 0.78f, t);
      p0 = {0.0f, 0.13f, 0.72f - 0.57f * i + 0.92f * o, 0.52f - 0.36f * i + 0.49f * o};
      p1 = {lerp(-0.49f, -0.05f, i) - 0.53f * o, lerp(0.15f, 0.12f, i) + 0.24f * o, 0.37f, 0.35f};
      p2 = {lerp(0.52f, 0.06f, i) + 0.49f * o, lerp(-0.29f, 0.12f, i) - 0.42f * o, 0.40f, 0.41f};
      r = {0.05f, 0.23f, -0.29f, 0};
      break;
    }
    default:
      break;
  }
  return st;
}

Vector2 WaterFlow::rim(const FlowState& state, int patch, float angle) {
  const auto& p = state[std::size_t(std::clamp(patch, 0, 2))];
  const Vector2 offset =
      Vector2{std::cos(angle) * p[2], std::sin(angle) * p[3]} * 0.83f;
  return Vector2{p[0], p[1]} + offset.rotated(state[3][std::size_t(std::clamp(patch, 0, 2))]);
}

engine::Rect2 WaterFlow::wet_bounds(const FlowState& state) {
  // A pool is its ellipse of half-sizes (w, h) turned by its rotation: half as wide as
  // sqrt((w cos)^2 + (h sin)^2) and half as tall as sqrt((w sin)^2 + (h cos)^2).
  Vector2 lo{1.0f, 1.0f}, hi{-1.0f, -1.0f};
  for (std::size_t i = 0; i < 3; ++i) {
    const std::array<float, 4>& pool = state[i];
    if (!(pool[2] > 0.0f && pool[3] > 0.0f)) continue;
    const float c = std::cos(state[3][i]), s = std::sin(state[3][i]);
    const Vector2 half{std::hypot(pool[2] * c, pool[3] * s), std::hypot(pool[2] * s, pool[3] * c)};
    const Vector2 centre{pool[0], pool[1]};
    lo = {std::min(lo.x, centre.x - half.x), std::min(lo.y, centre.y - half.y)};
    hi = {std::max(hi.x, centre.x + half.x), std::max(hi.y, centre.y + half.y)};
  }
  // A hundredth of the sheet more, for the float error of the shader's own sums.
  lo = {std::max(-1.0f, lo.x - 0.01f), std::max(-1.0f, lo.y - 0.01f)};
  hi = {std::min(1.0f, hi.x + 0.01f), std::min(1.0f, hi.y + 0.01f)};
  if (hi.x <= lo.x || hi.y <= lo.y) return {};
  return {lo, hi - lo};
}

std::vector<Droplet> prepare_droplets(int tier) {
  tier = std::clamp(tier, 1, 8);
  const int count = DROPS[std::size_t(tier - 1)];
  const std::vector<int>& patches = emission_patches(tier);
  const auto& window = EMISSION_WINDOWS[std::size_t(tier - 1)];
  std::vector<Droplet> out;
  out.reserve(std::size_t(count));
  for (int i = 0; i < count; ++i) {
    Droplet d;
    const float seed = fract(float(i) * 0.618f + float(tier) * 0.241f);
    d.patch = patches[std::size_t(i) % patches.size()];
    d.angle = std::fmod(float(i) * 2.39996f, 2.0f * kPi);
    if (tier == 1 || tier == 3 || tier == 7) d.angle = lerp(-1.29f, 1.23f, seed);
    if (tier == 5) d.angle = lerp(kPi, 2.0f * kPi, seed);
    d.release = lerp(window[0], window[1], float(i) / float(std::max(count - 1, 1)));
    const FlowState at = WaterFlow::sample(tier, d.release);
    d.origin = WaterFlow::rim(at, d.patch, d.angle);
    const Vector2 previous = WaterFlow::rim(WaterFlow::sample(tier, d.release - 0.026f), d.patch, d.angle);
    const auto& pool = at[std::size_t(d.patch)];
    const Vector2 outward = (d.origin - Vector2{pool[0], pool[1]}).normalized();
    d.drift = ((d.origin - previous) * 3.8f + outward * (0.14f + seed * 0.11f)).limit_length(0.59f);
    d.size = 4.5f + seed * 7.0f + float(tier) * 0.93f;
    d.tint = seed;
    out.push_back(d);
  }
  return out;
}

DropletSpot droplet_at(const Droplet& droplet, const FlowState& current, float local_phase,
                       float fade) {
  DropletSpot spot;
  const float a = local_phase - droplet.release;
  spot.intensity = smoothstep(-0.135f, 0.015f, a) * (1.0f - smoothstep(0.075f, 0.24f, a)) * fade;
  if (spot.intensity < 0.018f) return spot;
  spot.visible = true;
  float d = 0.0f;
  if (a <= 0.0f) {
    spot.point = WaterFlow::rim(current, droplet.patch, droplet.angle);
  } else {
    d = smoothstep(0.0f, 0.24f, a);
    spot.point = droplet.origin + droplet.drift * d - Vector2{0.0f, 0.09f * d * d};
  }
  spot.radius = droplet.size * lerp(1.00f, 0.52f, d);
  return spot;
}

SheetPose sheet_pose(int tier, double age, double time, double end, float caption_edge,
                     float board_width) {
  tier = std::clamp(tier, 1, 8);
  SheetPose pose;
  const double life = SHEET_TIME[std::size_t(tier - 1)];
  pose.local_phase = float((time + 0.04) / life);
  pose.flow_phase = std::clamp(pose.local_phase, 0.0f, 1.0f);
  const float attack = smoothstep(0.0f, 0.16f, pose.flow_phase);
  const float release = 1.0f - smoothstep(0.74f, 1.0f, pose.flow_phase);
  pose.push = attack * release;
  pose.fade = 1.0f - smoothstep(float(end - 0.45), float(end), float(age));
  const float edge = std::min(caption_edge, 0.44f * board_width);
  pose.size = {2.29f * edge, lerp(155.0f, 253.0f, float(tier - 1) / 7.0f)};
  pose.strength = pose.push * pose.fade * (0.48f + float(tier) * 0.062f);
  pose.title_force = pose.push * (0.72f + float(tier) * 0.036f);
  pose.combo_force = pose.push * 0.17f;
  return pose;
}

}  // namespace line_clears::water
