#pragma once
// STAND-IN for the shared juice layer's records: short-lived sparks and expanding rings with the
// layer's caps, spawn ranges and motion, enough for the placement sparks. The in-game feedback
// issue builds the whole layer (chips, shards, hearts, motifs, line edges). Pure data: the
// drawing node reads the records.

#include <cstdint>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/os/rng.hpp"
#include "feedback/juice_sink.hpp"

namespace game {

struct JuiceSpark {
  engine::Vector2 position;
  engine::Vector2 velocity;
  float age = 0.0f;  // negative while a start delay runs
  float life = 0.5f;
  float size = 3.0f;
  engine::Color color;
  float angle = 0.0f;
  float spin = 0.0f;
  bool star = false;
  bool celebration = false;
};

struct JuiceRing {
  engine::Vector2 position;
  engine::Color color;
  float radius = 90.0f;  // final radius
  float age = 0.0f;
};

class JuiceParticles final : public feedback::JuiceSink {
 public:
  static constexpr int PARTICLE_LIMIT = 220;
  static constexpr int RING_LIMIT = 12;
  static constexpr float RING_LIFE = 0.38f;
  static constexpr float RING_START_RADIUS = 14.0f;

  explicit JuiceParticles(std::uint64_t seed);

  void burst(const feedback::BurstRequest& request) override;
  void ring(const feedback::RingRequest& request) override;
  // Moves, ages and retires the records by `delta` seconds.
  void update(double delta);
  // Round reset: nothing left.
  void clear();

  bool empty() const { return sparks_.empty() && rings_.empty(); }
  const std::vector<JuiceSpark>& sparks() const { return sparks_; }
  const std::vector<JuiceRing>& rings() const { return rings_; }

 private:
  float uniform(float lo, float hi);

  engine::Rng rng_;
  std::vector<JuiceSpark> sparks_;  // oldest first
  std::vector<JuiceRing> rings_;
};

}  // namespace game
