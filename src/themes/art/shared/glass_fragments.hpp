#pragma once
// `GlassBreakFX`: the shards of cleared glass and lux cells. Each cell breaks into four quarters
// that fly apart, fall, spin and fade; all of them are copies of one quad in a single instanced
// draw, at most GLASS_FRAGMENT_LIMIT, with the glass surface material (kind 0) or the lux
// fragment material of the kind. A quarter waits at its place for the cell's clear delay, so
// the shards stand in for the emptied cell until its turn.

#include <cstdint>
#include <vector>

#include "engine/os/rng.hpp"
#include "engine/render/instanced_quads.hpp"

namespace themes {

struct GlassFragment {
  engine::Vector2 p;  // position
  engine::Vector2 v;  // velocity, units per second
  double t = 0.0;     // age in seconds, negative while the cell's clear delay runs
  double life = 0.2;
  float angle = 0.0f;
  float spin = 0.0f;  // radians per second
  engine::Color tint;
};

class GlassBreakFX : public engine::InstancedQuads {
 public:
  static constexpr float SPREAD = 17.0f;
  static constexpr float GRAVITY = 420.0f;
  static constexpr float LIFT = 45.0f;
  static constexpr float SIZE = 35.5f;

  GlassBreakFX();

  // The four quarters of the cell at `center`, after `delay` seconds; quarters beyond the limit
  // are dropped.
  void shatter(engine::Vector2 center, engine::Color tint, double delay, int kind = 0);
  // Every fragment gone at once.
  void clear();

  const std::vector<GlassFragment>& fragments() const { return fragments_; }
  // The shards' own random stream; seeded from the system when the node enters the scene.
  void seed(std::uint64_t seed) { random_.seed(seed); }

 protected:
  void _notification(int what) override;
  void _process(double delta) override;

 private:
  void upload();

  std::vector<GlassFragment> fragments_;
  engine::Rng random_;
  bool seeded_ = false;
};

}  // namespace themes
