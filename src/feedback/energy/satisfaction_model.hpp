#pragma once
// The satisfaction particles: small look-shaped details that placements and feedback words
// throw out, one pool of 224 drawn as instanced quads. Pure: `write_instance` fills the
// instance data the node uploads.

#include <cstdint>
#include <vector>

#include "engine/core/math.hpp"
#include "feedback/energy/energy_random.hpp"

namespace feedback::energy {

struct SatisfactionParticle {
  engine::Vector2 p;
  engine::Vector2 v;
  float age = 0.0f;
  float life = 0.0f;
  float size = 0.0f;
  float angle = 0.0f;
  float spin = 0.0f;
  engine::Color tint;
  int theme = 0;  // the look whose shape it takes
  float seed = 0.0f;
};

// One instance as the quad pool draws it.
struct SatisfactionInstance {
  engine::Vector2 origin;
  float angle = 0.0f;
  float half_side = 0.0f;
  engine::Color color;
  engine::Color custom;  // progress, (look + 1) / 12, 0, seed
};

class SatisfactionModel {
 public:
  static constexpr int LIMIT = 224;

  explicit SatisfactionModel(std::uint64_t seed) : random_(seed) {}

  void configure(bool allowed, bool reduce);
  void clear();
  // Adds `amount` particles (2 still ones under reduced motion), as many as fit; returns
  // how many were added.
  int burst(engine::Vector2 point, engine::Color tint, int theme, int amount, float power = 1.0f);
  void tick(double delta);
  bool running() const { return !particles_.empty(); }
  bool enabled() const { return enabled_; }
  const std::vector<SatisfactionParticle>& particles() const { return particles_; }
  static SatisfactionInstance instance_of(const SatisfactionParticle& particle);

 private:
  EnergyRandom random_;
  std::vector<SatisfactionParticle> particles_;
  bool enabled_ = false;
  bool reduced_ = false;
};

}  // namespace feedback::energy
