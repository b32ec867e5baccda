/*
 * Requests append sparks and rings to two lists; update() moves and ages them and erases those
 * whose time is up. All chance comes from one seeded generator, so the same seed, requests and
 * updates give the same picture. Adding or reordering draws changes every spark after them.
 */
#include "game/presentation_juice_model.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace game {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

}  // namespace

JuiceParticles::JuiceParticles(std::uint64_t seed) {
  rng_.seed(seed);
}

float JuiceParticles::uniform(float lo, float hi) {
  return static_cast<float>(rng_.randf_range(lo, hi));
}

void JuiceParticles::burst(const feedback::BurstRequest& request) {
  if (request.count <= 0) return;
  const int wanted = std::min(request.count, PARTICLE_LIMIT);
  // A celebration makes room for itself by retiring the oldest sparks.
  if (request.celebration) {
    // With 200 sparks alive and 50 wanted, 170 may stay, so the first 30 are erased.
    const int keep = PARTICLE_LIMIT - wanted;
    if (int(sparks_.size()) > keep) {
      sparks_.erase(sparks_.begin(), sparks_.begin() + (int(sparks_.size()) - keep));
    }
  }
  // An ordinary burst gets only the room left: with 210 alive and 30 wanted, 10 appear.
  const int spawn = std::min(wanted, PARTICLE_LIMIT - int(sparks_.size()));
  // A zero direction means sparks fly all round; otherwise they spread 0.65 radians to either
  // side.
  const bool directed = request.direction.length_squared() > 0.0f;
  const float base_angle = directed ? std::atan2(request.direction.y, request.direction.x) : 0.0f;
  const float power_size = std::min(request.power, 1.5f);
  for (int i = 0; i < spawn; ++i) {
    JuiceSpark spark;
    spark.position = request.origin;
    // For a celebration this only turns the drawn shape, as the velocity is drawn separately.
    const float angle = directed ? base_angle + uniform(-0.65f, 0.65f) : uniform(-kPi, kPi);
    if (request.celebration) {
      spark.velocity = {uniform(-190.0f, 190.0f), uniform(-330.0f, -95.0f)};
      spark.life = uniform(1.0f, 1.8f);
    } else {
      const float speed = uniform(42.0f, 190.0f) * request.power;
      spark.velocity = engine::Vector2{std::cos(angle), std::sin(angle)} * speed;
      spark.life = uniform(0.32f, 0.65f);
    }
    spark.size = uniform(2.3f, 5.4f) * power_size;
    spark.color = request.tint.lightened(uniform(0.0f, 0.48f));
    spark.angle = angle;
    spark.spin = uniform(-7.0f, 7.0f);
    // Life counts from zero, so the delay does not shorten it.
    spark.age = -request.delay;
    spark.star = rng_.randf() < 0.25;
    spark.celebration = request.celebration;
    sparks_.push_back(spark);
  }
}

void JuiceParticles::ring(const feedback::RingRequest& request) {
  // Unlike a celebration burst, a ring over the limit is dropped and older ones stay.
  if (int(rings_.size()) >= RING_LIMIT) return;
  rings_.push_back({request.origin, request.tint, request.radius, 0.0f});
}

void JuiceParticles::update(double delta) {
  const float dt = static_cast<float>(std::max(0.0, delta));
  for (JuiceSpark& spark : sparks_) {
    spark.age += dt;
    if (spark.age < 0.0f || spark.age >= spark.life) continue;  // still waiting, or done
    const float pull = spark.celebration ? 245.0f : 100.0f;
    const float drag = spark.celebration ? 0.28f : 2.7f;
    spark.velocity.y += pull * dt;
    // The exponential keeps the speed positive however long the frame; a plain 1 - dt * drag would
    // reverse it once dt passed 0.37 s at drag 2.7.
    spark.velocity = spark.velocity * std::exp(-dt * drag);
    spark.position = spark.position + spark.velocity * dt;
    spark.angle += spark.spin * dt;
  }
  std::erase_if(sparks_, [](const JuiceSpark& s) { return s.age >= s.life; });
  for (JuiceRing& ring : rings_) ring.age += dt;
  std::erase_if(rings_, [](const JuiceRing& r) { return r.age >= RING_LIFE; });
}

void JuiceParticles::clear() {
  sparks_.clear();
  rings_.clear();
}

}  // namespace game
