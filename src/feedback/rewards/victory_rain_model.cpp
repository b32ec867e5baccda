/*
 * Computes the victory rain as plain data, with no nodes and no random numbers: for the same
 * field, a drop index gives the same lane, hue, speed and size in every rain. rain_drops() fixes
 * each path, pose_rain() writes the pose for an age, and rain_glow() derives the light from that
 * pose, so it must run after pose_rain(). Poses come from the age itself and not from the frame
 * before, so uneven frames do not add up to an error.
 */
#include "feedback/rewards/victory_rain_model.hpp"

#include <algorithm>
#include <cmath>

#include "feedback/effect_math.hpp"

namespace feedback::rewards {

using engine::Color;
using engine::Vector2;

namespace {

constexpr float kStep = 74.0f;
constexpr int kFullSize = 8;  // the first drops, one per lane, fall at full size

Color at_alpha(Color c, float a) {
  c.a = a;
  return c;
}

}  // namespace

std::vector<RainDrop> rain_drops(float tile_size, float field_size) {
  std::vector<RainDrop> drops;
  drops.reserve(RAIN_COUNT);
  const float travel = field_size + 2.0f * tile_size;
  for (int n = 0; n < RAIN_COUNT; ++n) {
    RainDrop d;
    const int lane = RAIN_LANES[std::size_t(n) % RAIN_LANES.size()];
    const float hue = frac(0.083f * float(n) + 0.12f * float(n / 8));
    d.tint = Color::from_hsv(hue, 0.79f, 1.0f);
    d.start = {RAIN_MARGIN + float(lane) * kStep + tile_size / 2.0f, -tile_size};
    // 7 and 20 share no factor, so the twenty drops get twenty different speeds, from 420 to 1142.
    d.velocity = 420.0f + float((7 * n) % 20) * 38.0f;
    d.gravity = 1050.0f + float(n % 4) * 145.0f;
    // Solves travel = v·t + g·t²/2 for t. Drop 0 has v 420, g 1050 and, at the default sizes,
    // travel 734: (√1717800 − 420) / 1050 ≈ 0.85 seconds.
    d.duration =
        (std::sqrt(d.velocity * d.velocity + 2.0f * d.gravity * travel) - d.velocity) / d.gravity;
    // Drops 0 to 2 get a negative delay (−0.06 for the first), so they are already falling at age
    // 0.
    d.delay = 0.026f * float(n) - 0.06f;
    d.scale = n < kFullSize ? 1.0f : 0.42f + 0.13f * float(n % 5);
    drops.push_back(d);
  }
  return drops;
}

void pose_rain(std::vector<RainDrop>& drops, float age) {
  for (std::size_t i = 0; i < drops.size(); ++i) {
    RainDrop& d = drops[i];
    const float n = float(i);
    const float elapsed = age - d.delay;
    const float t = d.duration > 0.0f ? elapsed / d.duration : -1.0f;
    if (t < 0.0f || t > 1.0f) {
      d.visible = false;
      d.alpha = 0.0f;
      continue;
    }
    d.center = d.start + Vector2{std::sin(engine::kPi * t) * std::sin(2.3f * n) * 22.0f,
                                 d.velocity * elapsed + 0.5f * d.gravity * elapsed * elapsed};
    d.alpha = 1.0f - smoothstep(0.88f, 1.0f, t);
    d.rotation = 0.78f * std::sin(1.7f * n) * t;
    d.visible = true;
  }
}

float trail_alpha(int x, int y) {
  const float a = ((float(x) + 0.5f) / float(TRAIL_WIDTH)) * 2.0f - 1.0f;
  const float b = (float(y) + 0.5f) / float(TRAIL_HEIGHT);
  return std::exp(-5.8f * a * a) * std::pow(b, 1.6f) * (1.0f - smoothstep(0.88f, 1.0f, b));
}

void rain_glow(const RainDrop& drop, int n, float age, bool matte, std::vector<RainTrail>& trails,
               std::vector<RainTwinkle>& twinkles) {
  if (drop.alpha <= 0.0f) return;
  const float power = drop.alpha * (matte ? 0.70f : 0.85f);
  const float speed = drop.velocity + drop.gravity * std::max(0.0f, age - drop.delay);
  const Color streak = drop.tint.lerp(Color(1, 1, 1, 1), 0.28f);
  for (int k = 0; k < 3; ++k) {
    const float length = engine::clampf(0.11f * speed + 13.0f * float(k), 55.0f, 190.0f);
    const float width = k == 1 ? 13.0f : 9.0f;
    const float x = drop.center.x + 19.0f * float(k - 1);
    trails.push_back({{x - width / 2.0f, drop.center.y + 8.0f - length, width, length},
                      at_alpha(streak, k == 1 ? power : 0.70f * power)});
  }
  // The eighth power narrows each positive half of the sine to a short spark; the negative half
  // gives 0 and no twinkle.
  const float flash = std::pow(std::max(0.0f, std::sin(24.0f * age + 2.1f * float(n))), 8.0f) * power;
  if (flash <= 0.0f) return;
  const Vector2 at = drop.center + Vector2{35.0f * std::sin(3.0f * float(n)),
                                           -31.0f - 10.0f * float(n % 4)};
  twinkles.push_back({at, at_alpha(drop.tint, flash), Color(1, 1, 1, flash)});
}

}  // namespace feedback::rewards
