/*
 * Moves particles in fixed time steps and packs the living ones into the instance buffer.
 * advance() saves up frame time and spends it in whole calls of step(), which ages, moves and
 * emits; write_instances() runs once after them. Slots are reused in a ring, so nothing is
 * allocated per particle.
 */
#include "engine/render/particle_pool.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

void ParticlePool::configure(const ParticleSettings& settings) {
  settings_ = settings;
  settings_.amount = std::max(0, settings_.amount);
  settings_.lifetime = std::max(1e-3f, settings_.lifetime);
  // A step of 0 would keep the loop in advance() from ending, and lifetime is a divisor later, so
  // both get a floor above zero.
  settings_.step = std::max(1e-4f, settings_.step);
  set_instance_count(settings_.amount);
  restart();
}

void ParticlePool::set_emitting(bool emitting) {
  // Only a change from off to on starts the one-shot count again; repeated calls while emitting
  // leave it alone.
  if (emitting && !emitting_) emitted_ = 0;
  emitting_ = emitting;
}

void ParticlePool::restart() {
  particles_.assign(static_cast<std::size_t>(settings_.amount), {});
  // Restarting the dice makes every restart with the same settings replay the same particles. A
  // seed of 0 runs as 1.
  dice_.state = settings_.seed ? settings_.seed : 1;
  accumulator_ = emit_clock_ = 0;
  next_ = emitted_ = 0;
  emitting_ = true;
  write_instances();
}

float ParticlePool::random01() {
  return dice_.next();
}

// The order of the random draws is part of the result: adding or moving one changes what a given
// seed produces.
void ParticlePool::spawn(Particle& p) {
  const ParticleSettings& s = settings_;
  p.alive = true;
  p.age = 0;
  p.position = {(random01() * 2 - 1) * s.emission_extents.x,
                (random01() * 2 - 1) * s.emission_extents.y};
  const float angle = std::atan2(s.direction.y, s.direction.x) + (random01() * 2 - 1) * s.spread;
  const float speed = s.speed_min + (s.speed_max - s.speed_min) * random01();
  p.velocity = Vector2(std::cos(angle), std::sin(angle)) * speed;
  p.scale = s.scale_min + (s.scale_max - s.scale_min) * random01();
  p.seed = random01();
}

void ParticlePool::step() {
  const ParticleSettings& s = settings_;
  const float dt = s.step;
  for (Particle& p : particles_) {
    if (!p.alive) continue;
    p.age += dt;
    if (p.age >= s.lifetime) {
      p.alive = false;
      continue;
    }
    // Velocity changes before position, so the new speed already counts in this step; swapping the
    // lines alters every path.
    p.velocity += s.gravity * dt;
    p.position += p.velocity * dt;
  }
  // Placed after the movement loop so that living particles finish their lives once emission
  // stops. An empty pool must leave here, before its size is used as a divisor.
  if (!emitting_ || particles_.empty()) return;
  // Particles are spread evenly over one lifetime, so the pool is full once warmed up.
  emit_clock_ += dt;
  // By default 1.42 s over 184 particles is about 0.0077 s, so a step of 1/60 s emits two or
  // three, and the remainder waits in emit_clock_.
  const float interval = s.lifetime / static_cast<float>(particles_.size());
  while (emit_clock_ >= interval) {
    emit_clock_ -= interval;
    if (s.one_shot && emitted_ >= s.amount) {
      emitting_ = false;
      break;
    }
    spawn(particles_[static_cast<std::size_t>(next_)]);
    next_ = (next_ + 1) % static_cast<int>(particles_.size());
    ++emitted_;
  }
}

void ParticlePool::advance(float delta) {
  accumulator_ += std::max(0.0f, delta);
  // A long stall is not replayed in full (at most a quarter second of steps).
  accumulator_ = std::min(accumulator_, 0.25f + settings_.step);
  bool stepped = false;
  while (accumulator_ >= settings_.step) {
    accumulator_ -= settings_.step;
    step();
    stepped = true;
  }
  if (stepped) write_instances();
}

int ParticlePool::alive_count() const {
  return static_cast<int>(std::count_if(particles_.begin(), particles_.end(),
                                        [](const Particle& p) { return p.alive; }));
}

void ParticlePool::write_instances() {
  std::vector<float> data(particles_.size() * kFloatsPerInstance, 0.0f);
  int n = 0;
  // Living particles are packed to the front, so showing the first n instances leaves out the dead
  // ones.
  for (const Particle& p : particles_) {
    if (!p.alive) continue;
    float* d = data.data() + static_cast<std::size_t>(n++) * kFloatsPerInstance;
    const float life = p.age / settings_.lifetime;
    // Indices 0 to 7 form two rows of a transform: scale on the diagonal, position at the row ends
    // and zeros elsewhere, so quads are never rotated.
    d[0] = p.scale;
    d[3] = p.position.x;
    d[5] = p.scale;
    d[7] = p.position.y;
    d[8] = settings_.color.r;
    d[9] = settings_.color.g;
    d[10] = settings_.color.b;
    d[11] = settings_.color.a * (settings_.fade_out ? 1 - life : 1);
    d[12] = life;
    d[13] = p.seed;
  }
  set_instance_buffer(data);
  set_visible_instance_count(n);
}

}  // namespace engine
