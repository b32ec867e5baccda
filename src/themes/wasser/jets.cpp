/*
 * Stores each bubble as start values and an age; step() only ages and removes records, and
 * instance() works out place, size and fade from them. stream() adds nothing unless the latest
 * configure() left the jets moving.
 */
#include "themes/wasser/jets.hpp"

#include <algorithm>
#include <cmath>

namespace themes::water {

Jets::Jets() { rng_.randomize(); }

Jets::Jets(std::uint64_t seed) { rng_.seed(seed); }

float Jets::speed_for_radius(float r) {
  // Radius 2.8 gives 48, 4.95 gives 64 and 7.1 gives 80, so big bubbles rise faster.
  return engine::lerpf(48.0f, 80.0f, std::clamp((r - 2.8f) / 4.3f, 0.0f, 1.0f));
}

void Jets::configure(bool enabled, bool animate) {
  shown_ = enabled;
  moving_ = enabled && animate;
  if (!moving_) records_.clear();
}

void Jets::stream(engine::Vector2 point, engine::Color tint, int count, double delay) {
  if (!shown_ || !moving_) return;
  for (int i = 0; i < count; ++i) {
    make_room(records_, LIMIT);
    JetBubble b;
    b.r = float(rng_.randf_range(2.8, 7.1));
    b.p = point + engine::Vector2{float(rng_.randf_range(-5.0, 5.0)), float(rng_.randf_range(-3.0, 3.0))};
    // The wait is a negative age: with no delay, the fifth bubble (i = 4) starts 0.20 to 0.32 s
    // later.
    b.t = -delay - i * rng_.randf_range(0.050, 0.080);
    b.life = rng_.randf_range(2.0, 2.8);
    b.speed = speed_for_radius(b.r);
    b.phase = float(rng_.randf()) * FULL_TURN;
    b.color = tint;
    b.depth = float(rng_.randf_range(0.60, 1.0));
    records_.push_back(b);
  }
}

void Jets::step(double delta) {
  const double step = std::clamp(delta, 0.0, 0.1);
  // Backwards, so an erase shifts only records already aged.
  for (int i = int(records_.size()) - 1; i >= 0; --i) {
    JetBubble& b = records_[std::size_t(i)];
    b.t += step;
    if (b.t > b.life) records_.erase(records_.begin() + i);
  }
}

PoolInstance Jets::instance(const JetBubble& b) {
  const float a = float(std::max(0.0, b.t));
  const engine::Vector2 offset{std::sin(a * 3.5f + b.phase) * std::min(a, 1.7f) * 5.5f,
                               -b.speed * a - 5.0f * a * a};
  // Uses the raw age, so a waiting bubble has alpha 0 although its position is already that of age
  // 0.
  const float fade =
      float(std::clamp(b.t / 0.08, 0.0, 1.0) * std::clamp((b.life - b.t) / 0.75, 0.0, 1.0));
  PoolInstance out;
  out.position = b.p + offset;
  const float radius = b.r * (1.0f + a * 0.05f);
  out.scale = {radius, radius};
  out.color = b.color.with_alpha(fade * 0.86f);
  out.custom = {b.phase / FULL_TURN, b.depth, a / float(b.life), 1.0f};
  return out;
}

}  // namespace themes::water
