#pragma once
// A CPU particle pool drawn through instanced quads: a fixed number of particles, each living
// `lifetime` seconds, stepped at a fixed rate however the frames fall, so the motion is the same
// on every machine.

#include <cstdint>
#include <vector>

#include "engine/core/dice.hpp"
#include "engine/render/instanced_quads.hpp"

namespace engine {

struct ParticleSettings {
  int amount = 184;
  float lifetime = 1.42f;
  float step = 1.0f / 60.0f;       // fixed simulation step
  Vector2 emission_extents{0, 0};  // half size of the box particles start in
  Vector2 direction{0, -1};
  float spread = 0.5f;  // radians either side of the direction
  float speed_min = 40, speed_max = 80;
  Vector2 gravity{0, 98};
  float scale_min = 1, scale_max = 1;
  Color color{1, 1, 1, 1};
  bool fade_out = true;  // alpha falls to 0 over the life
  bool one_shot = false;
  std::uint32_t seed = 1;
};

class ParticlePool : public InstancedQuads {
 public:
  using InstancedQuads::InstancedQuads;

  void configure(const ParticleSettings& settings);
  const ParticleSettings& settings() const { return settings_; }
  void set_emitting(bool emitting);
  bool is_emitting() const { return emitting_; }
  void restart();
  // Advances by `delta` seconds in fixed steps and refreshes the instances.
  void advance(float delta);
  int alive_count() const;

 protected:
  void _process(double delta) override { advance(static_cast<float>(delta)); }

 private:
  struct Particle {
    Vector2 position, velocity;
    float age = 0, scale = 1, seed = 0;
    bool alive = false;
  };
  float random01();
  void spawn(Particle& p);
  void step();
  void write_instances();

  ParticleSettings settings_;
  std::vector<Particle> particles_;
  bool emitting_ = true;
  float accumulator_ = 0;
  float emit_clock_ = 0;
  int next_ = 0;
  int emitted_ = 0;
  Dice dice_;  // cheap, deterministic per seed
};

}  // namespace engine
