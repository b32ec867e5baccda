/*
 * Opens, raises and fades small flowers, each drawn as one quad. bloom adds flowers and starts
 * processing, _process ages and removes them, and _draw asks pose for the look at each age. Age is
 * the only thing that advances; position, size and alpha all follow from it.
 */
#include "themes/art/porzellan/floral_blooms.hpp"

#include <algorithm>
#include <cmath>

namespace themes {

namespace {
constexpr float kRingDistance = 34.0f;
constexpr float kRise = 17.0f;  // units per second

float smoothstep(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}
}  // namespace

FloralBloomFX::FloralBloomFX()
    : engine::Node2D("FloralBlooms"),
      paint_(std::make_shared<engine::ShaderMaterial>(engine::Shader::load(SHADER))) {
  paint_->set_unshaded(true);
  paint_->set_shader_parameter("heart_color", HEART);
  paint_->set_shader_parameter("heart_share", HEART_SHARE);
  set_material(paint_);
  set_process(false);
}

// At age 0.11 a flower is 1 - 0.5^3 = 0.875 open, so a radius of 15 is drawn at about 13.8. Fading
// runs from 0.28 to 0.78, the latter equal to LIFE, so a flower is invisible by the time it is
// removed.
FloralBloomFX::Pose FloralBloomFX::pose(const Flower& flower) {
  const float a = float(flower.age);
  const float opened = 1.0f - std::pow(1.0f - std::clamp(a / 0.22f, 0.0f, 1.0f), 3.0f);
  const float fade = 1.0f - smoothstep(0.28f, 0.78f, a);
  return {flower.point - engine::Vector2(0, kRise * a), flower.radius * (0.35f + 0.65f * opened),
          flower.tint.with_alpha(0.62f * fade)};
}

void FloralBloomFX::bloom(engine::Vector2 point, engine::Color tint, int lines) {
  const bool clear = lines > 0;
  const int count = clear ? 3 : 1;
  for (int n = 0; n < count; ++n) {
    // New flowers go to the back, so the front is the oldest.
    if (int(flowers_.size()) >= LIMIT) flowers_.erase(flowers_.begin());
    Flower flower;
    // 0 degrees points right; on screen, with y downward, the angles turn clockwise.
    const float angle = float(n) * 2.0f * engine::kPi / 3.0f;
    flower.point = clear ? point + engine::Vector2(std::cos(angle), std::sin(angle)) * kRingDistance
                         : point;
    // The three flowers of a clear start at 0, -0.055 and -0.11 and open one after another.
    flower.age = -STAGGER * double(n);
    flower.tint = tint.lightened(0.22f);
    flower.radius = clear ? 22.0f : 15.0f;
    flowers_.push_back(flower);
  }
  set_process(true);
  queue_redraw();
}

void FloralBloomFX::_process(double delta) {
  // A long frame counts as at most STEP_CAP, so a stall does not skip the whole bloom.
  const double step = std::clamp(delta, 0.0, STEP_CAP);
  for (Flower& flower : flowers_) flower.age += step;
  std::erase_if(flowers_, [](const Flower& flower) { return flower.age > LIFE; });
  // Asked for even when the list has just become empty, so that the last flower leaves the screen.
  queue_redraw();
  if (flowers_.empty()) set_process(false);
}

void FloralBloomFX::_draw() {
  // Without its shader file (reported when it was read) a quad would show as a plain square.
  if (!paint_->get_shader()->is_valid()) return;
  for (const Flower& flower : flowers_) {
    if (flower.age < 0.0) continue;
    const Pose p = pose(flower);
    if (p.petal.a <= 0.0f) continue;
    // Petals reach 1.1 radii out; the fringe and a margin for the canvas' scale beyond that.
    const float half = 1.1f * p.radius + 1.5f;
    // The shader's unit is one radius, so the quad's corners lie beyond 1: radius 15 gives half =
    // 18 and uv = 1.2.
    const float uv = half / p.radius;
    const engine::Vector2 corners[4] = {p.centre + engine::Vector2(-half, -half),
                                        p.centre + engine::Vector2(half, -half),
                                        p.centre + engine::Vector2(half, half),
                                        p.centre + engine::Vector2(-half, half)};
    const engine::Vector2 uvs[4] = {{-uv, -uv}, {uv, -uv}, {uv, uv}, {-uv, uv}};
    draw_colored_polygon(corners, p.petal, uvs);
  }
}

}  // namespace themes
