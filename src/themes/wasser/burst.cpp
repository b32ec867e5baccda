#include "themes/wasser/burst.hpp"

#include <algorithm>
#include <cmath>

namespace themes::water {

namespace {

float fract(double x) { return float(x - std::floor(x)); }

constexpr double kGolden = 0.61803398875;

// How far a ring at progress `f` reaches, as a share of its radius: its front, the front's
// half-width and a little to spare, as the burst shader draws it.
float ring_reach(float f) {
  const float u = std::clamp(f, 0.0f, 1.0f);
  const float front = 0.12f + 0.86f * (1.0f - (1.0f - u) * (1.0f - u));
  return std::min(1.0f, front + 0.06f + 0.09f * u + 0.02f);
}

}  // namespace

void Burst::emit(const BurstRecord& record) {
  make_room(particles_, LIMIT);
  particles_.push_back(record);
}

void Burst::pop(engine::Vector2 point, engine::Color tint, double delay, bool reduced, bool dense) {
  ++serial_;
  const float seed = fract(serial_ * kGolden);
  emit({point, tint, -delay, reduced ? 0.16 : 0.25, 46.0f, {}, KIND_POP, seed, reduced});
  if (reduced) return;
  const int droplets = dense ? 3 : 5;
  for (int i = 0; i < droplets; ++i) {
    const float fraction = fract(double(seed) + i * 0.381966);
    const engine::Vector2 direction = engine::Vector2::from_angle(fraction * FULL_TURN);
    emit({point + direction * 20.0f, tint, -(delay + 0.040), 0.32 + fraction * 0.20,
          4.5f + fraction * 4.0f, direction * (82.0f + fraction * 96.0f), KIND_DROPLET, fraction,
          false});
  }
}

void Burst::wave(engine::Vector2 point, engine::Color tint, float strength, double delay) {
  ++serial_;
  emit({point, tint, -delay, 0.66, 150.0f + strength * 66.0f, {}, KIND_RING,
        fract(serial_ * kGolden), false});
}

void Burst::step(double delta) {
  const double step = std::clamp(delta, 0.0, 0.1);
  for (int i = int(particles_.size()) - 1; i >= 0; --i) {
    BurstRecord& record = particles_[std::size_t(i)];
    record.t += step;
    if (record.t >= record.life) particles_.erase(particles_.begin() + i);
  }
}

PoolInstance Burst::instance(const BurstRecord& record) {
  const float a = float(std::max(0.0, record.t));
  PoolInstance out;
  out.position = record.p;
  out.scale = {record.r, record.r};
  if (record.kind == KIND_DROPLET) {
    out.position = record.p + record.v * ((1.0f - std::exp(-a * 4.5f)) / 4.5f);
    const float shrink = 1.0f - a / float(record.life) * 0.48f;
    out.scale = engine::Vector2{record.r * 1.35f, record.r} * shrink;
    out.rotation = record.v.angle();
  }
  out.color = record.color;
  out.custom = {float(record.t / record.life), record.kind, record.seed, record.reduced ? 1.0f : 0.0f};
  if (record.kind == KIND_RING) {
    // Nothing shows beyond the front, so the quad grows with it: a young ring's wide square
    // would be nearly all discarded. The shader scales the quad's coordinate back by the share.
    const float reach = ring_reach(out.custom[0]);
    out.scale = out.scale * reach;
    out.custom[2] = reach;
  }
  return out;
}

}  // namespace themes::water
