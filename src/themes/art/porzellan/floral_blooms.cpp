#include "themes/art/porzellan/floral_blooms.hpp"

#include <algorithm>
#include <cmath>

namespace themes {

namespace {
constexpr engine::Color kHeart = engine::Color::hex_rgb(0xFFE49B);
constexpr float kRingDistance = 34.0f;
constexpr float kRise = 17.0f;  // units per second

float smoothstep(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}
}  // namespace

FloralBloomFX::FloralBloomFX() : engine::Node2D("FloralBlooms") {
  set_process(false);
}

void FloralBloomFX::bloom(engine::Vector2 point, engine::Color tint, int lines) {
  const bool clear = lines > 0;
  const int count = clear ? 3 : 1;
  for (int n = 0; n < count; ++n) {
    if (int(flowers_.size()) >= LIMIT) flowers_.erase(flowers_.begin());
    Flower flower;
    // 0 degrees points right; on screen, with y downward, the angles turn clockwise.
    const float angle = float(n) * 2.0f * engine::kPi / 3.0f;
    flower.point = clear ? point + engine::Vector2(std::cos(angle), std::sin(angle)) * kRingDistance
                         : point;
    flower.age = -STAGGER * double(n);
    flower.tint = tint.lightened(0.22f);
    flower.radius = clear ? 22.0f : 15.0f;
    flowers_.push_back(flower);
  }
  set_process(true);
  queue_redraw();
}

void FloralBloomFX::_process(double delta) {
  const double step = std::clamp(delta, 0.0, STEP_CAP);
  for (Flower& flower : flowers_) flower.age += step;
  std::erase_if(flowers_, [](const Flower& flower) { return flower.age > LIFE; });
  queue_redraw();
  if (flowers_.empty()) set_process(false);
}

void FloralBloomFX::_draw() {
  for (const Flower& flower : flowers_) {
    if (flower.age < 0.0) continue;
    const float a = float(flower.age);
    const float opened = 1.0f - std::pow(1.0f - std::clamp(a / 0.22f, 0.0f, 1.0f), 3.0f);
    const float fade = 1.0f - smoothstep(0.28f, 0.78f, a);
    const float r = flower.radius * (0.35f + 0.65f * opened);
    const engine::Vector2 centre = flower.point - engine::Vector2(0, kRise * a);
    const engine::Color petal = flower.tint.with_alpha(0.62f * fade);
    for (int k = 0; k < 5; ++k) {
      // The first petal points straight up, then one every 72 degrees.
      const float angle = -engine::kPi * 0.5f + float(k) * 2.0f * engine::kPi / 5.0f;
      draw_circle(centre + engine::Vector2(std::cos(angle), std::sin(angle)) * (0.60f * r),
                  0.50f * r, petal, true, -1, true);
    }
    draw_circle(centre, 0.19f * r, kHeart.with_alpha(0.92f * fade), true, -1, true);
  }
}

}  // namespace themes
