#pragma once
// The water look's ambient bubbles rising through the whole view: how many the combo asks for,
// where they are spawned (along the margins, in five rising currents as the combo simmers),
// how they rise and drift, and what each draws as. Pure: the bubble layer uploads it.

#include <vector>

#include "engine/core/math.hpp"
#include "engine/os/rng.hpp"
#include "themes/wasser/pool_instance.hpp"

namespace themes::water {

struct Bubble {
  engine::Vector2 p;  // relative to the view area's top-left
  double age = 0.0;
  double life = 20.0;
  float speed = 10.0f;
  float r = 5.5f;
  float phase = 0.0f;
  float depth = 0.0f;  // near 1: large, bright, fast
  float alpha = 0.4f;
};

class Bubbles {
 public:
  static constexpr int LIMIT = 54;
  static constexpr int BASE_COUNT = 9;

  Bubbles();  // seeded randomly
  explicit Bubbles(std::uint64_t seed);

  // 9 + round(45 × simmer^1.12), simmer = 1 − exp(−max(0, level) / 22).
  static int target_for_level(int level);
  int target_count() const;

  // Every frame. Returns true when the layer enters (it was hidden): then nine bubbles have been
  // spawned at once, spread over the height.
  bool configure(bool enabled, engine::Rect2 area, bool animate, int combo, float combo_energy);
  // The per-frame work, while moving.
  void step(double delta);

  PoolInstance instance(const Bubble& bubble) const;

  const std::vector<Bubble>& records() const { return records_; }
  bool shown() const { return shown_; }
  bool moving() const { return moving_; }
  engine::Vector2 origin() const { return origin_; }
  engine::Vector2 extent() const { return extent_; }
  float simmer() const { return simmer_; }
  double until_spawn() const { return until_spawn_; }

 private:
  void spawn(bool initial);

  engine::Rng rng_;
  std::vector<Bubble> records_;
  engine::Vector2 origin_;
  engine::Vector2 extent_;
  bool shown_ = false;
  bool moving_ = false;
  int level_ = 0;
  float energy_ = 0.0f;
  double until_spawn_ = 0.0;
  float simmer_ = 0.0f;
};

}  // namespace themes::water
