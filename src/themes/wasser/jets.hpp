#pragma once
// The water look's bubble streams: a placed or cleared cell sends a short train of tinted
// bubbles up from where it stood, wobbling sideways as they rise. A fixed pool of 192; a full
// pool gives up its first slot. Pure: the stream layer uploads it.

#include <vector>

#include "engine/core/math.hpp"
#include "engine/os/rng.hpp"
#include "themes/wasser/pool_instance.hpp"

namespace themes::water {

struct JetBubble {
  engine::Vector2 p;  // start position
  double t = 0.0;     // age; starts at minus its delay
  double life = 2.0;
  float speed = 48.0f;
  float r = 2.8f;
  float phase = 0.0f;
  engine::Color color;
  float depth = 0.6f;
};

class Jets {
 public:
  static constexpr int LIMIT = 192;

  Jets();
  explicit Jets(std::uint64_t seed);

  // Every frame: shown while `enabled`; moving while also `animate`; not moving drops all.
  void configure(bool enabled, bool animate);
  // `count` bubbles from `point`, leaving one after another; nothing while hidden or still.
  void stream(engine::Vector2 point, engine::Color tint, int count, double delay = 0.0);
  void step(double delta);
  void clear() { records_.clear(); }

  static PoolInstance instance(const JetBubble& bubble);
  static float speed_for_radius(float r);

  const std::vector<JetBubble>& records() const { return records_; }
  bool shown() const { return shown_; }
  bool moving() const { return moving_; }
  // Whether the layer's per-frame work runs.
  bool running() const { return moving_ && !records_.empty(); }

 private:
  engine::Rng rng_;
  std::vector<JetBubble> records_;
  bool shown_ = false;
  bool moving_ = false;
};

}  // namespace themes::water
