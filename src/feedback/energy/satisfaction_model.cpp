/*
 * Keeps the live particles in one list: a burst appends to it, each tick ages, moves and drops
 * them, and a separate conversion turns one particle into the values for its quad. Switching the
 * effect off empties the list and makes bursts add nothing.
 */
#include "feedback/energy/satisfaction_model.hpp"

#include <algorithm>
#include <cmath>

namespace feedback::energy {

void SatisfactionModel::configure(bool allowed, bool reduce) {
  enabled_ = allowed;
  reduced_ = reduce;
  if (!allowed) clear();
}

void SatisfactionModel::clear() { particles_.clear(); }

int SatisfactionModel::burst(engine::Vector2 point, engine::Color tint, int theme, int amount,
                             float power) {
  if (!enabled_) return 0;
  const int wanted = reduced_ ? 2 : amount;
  // A full list or a negative amount gives 0; otherwise the burst is cut to the room left.
  const int count = std::max(0, std::min(wanted, LIMIT - int(particles_.size())));
  for (int i = 0; i < count; ++i) {
    SatisfactionParticle p;
    const float angle = random_.uniform(0.0f, engine::kTau);
    const float speed = random_.uniform(45.0f, 145.0f) * power;
    p.v = reduced_ ? engine::Vector2{}
                   : engine::Vector2(std::cos(angle), std::sin(angle)) * speed +
                         engine::Vector2(0.0f, -24.0f);
    p.p = point + engine::Vector2(random_.uniform(-7, 7), random_.uniform(-7, 7));
    p.age = 0.016f;
    p.life = reduced_ ? 0.16f : random_.uniform(0.28f, 0.55f);
    p.size = random_.uniform(4.0f, 8.5f) * (0.7f + 0.3f * power);
    p.angle = angle;
    p.spin = random_.uniform(-2.0f, 2.0f);
    p.tint = tint;
    p.theme = theme;
    p.seed = random_.uniform(0.0f, 1.0f);
    particles_.push_back(p);
  }
  return count;
}

void SatisfactionModel::tick(double delta) {
  // A long frame counts as 0.08 at most, so particles don't leap.
  const float step = std::min(float(delta), 0.08f);
  // Runs backwards because erasing shifts only later particles, which have already been handled.
  for (std::size_t i = particles_.size(); i-- > 0;) {
    SatisfactionParticle& p = particles_[i];
    p.age += step;
    if (p.age >= p.life) {
      particles_.erase(particles_.begin() + std::ptrdiff_t(i));
      continue;
    }
    p.p += p.v * step;
    p.v = p.v * std::exp(-2.2f * step);
    p.angle += p.spin * step;
  }
}

SatisfactionInstance SatisfactionModel::instance_of(const SatisfactionParticle& particle) {
  const float t = particle.age / particle.life;
  SatisfactionInstance out;
  out.origin = particle.p;
  out.angle = particle.angle;
  // Shrinks towards 60 % of the size: size 5 at t = 0.5 gives 4.
  out.half_side = particle.size * (1.0f - 0.4f * t);
  out.color = particle.tint;
  out.color.a = 0.82f;
  out.custom = engine::Color(t, float(particle.theme + 1) / 12.0f, 0.0f, particle.seed);
  return out;
}

}  // namespace feedback::energy
