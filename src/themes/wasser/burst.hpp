#pragma once
// The water look's pops, droplets and rings: a cleared cell pops where it stood and throws
// droplets that fly out and slow; every ripple draws a ring on the board. A fixed pool of 384;
// a full pool gives up its first slot. Pure: the pop layer uploads it.

#include <vector>

#include "engine/core/math.hpp"
#include "themes/wasser/pool_instance.hpp"

namespace themes::water {

inline constexpr float KIND_POP = 0.0f;
inline constexpr float KIND_DROPLET = 0.5f;
inline constexpr float KIND_RING = 1.0f;
// What a pop under reduced motion draws as: a short still flash, without a splash's turn.
inline constexpr float KIND_STILL_POP = 0.125f;

struct BurstRecord {
  engine::Vector2 p;
  engine::Color color;
  double t = 0.0;  // age; starts at minus its delay
  double life = 0.25;
  float r = 46.0f;
  engine::Vector2 v;  // droplets only
  float kind = KIND_POP;
  float seed = 0.0f;
  bool reduced = false;
};

class Burst {
 public:
  static constexpr int LIMIT = 384;

  // A pop (short and alone under reduced motion) and, with motion, five droplets (three when
  // the clear is dense).
  void pop(engine::Vector2 point, engine::Color tint, double delay, bool reduced,
           bool dense = false);
  void wave(engine::Vector2 point, engine::Color tint, float strength, double delay = 0.0);
  void step(double delta);
  void clear() { particles_.clear(); }

  // What a pop or droplet draws as. A pop's custom values are (progress, KIND_POP, and the
  // cosine and sine of its splash's turn), or (progress, KIND_STILL_POP, 0, 0) under reduced
  // motion; a droplet's (progress, KIND_DROPLET, seed, 0).
  static PoolInstance instance(const BurstRecord& record);
  // What `record` draws as, appended to `out`: its quad, or a ring's RING_PIECES quads, each
  // over its share of the ring's band, as far either side of its front as its wave shows
  // (custom: progress, kind, the piece's inner and outer reach along its middle, in shares of
  // the radius; none once the whole wave is too faint to show). A ring's square would be
  // mostly discarded round its thin band, yet every pixel of it shaded.
  static void append_instances(const BurstRecord& record, std::vector<PoolInstance>& out);
  static constexpr int RING_PIECES = 16;  // the burst shader keeps each piece to its sixteenth

  const std::vector<BurstRecord>& particles() const { return particles_; }
  int serial() const { return serial_; }

 private:
  void emit(const BurstRecord& record);

  std::vector<BurstRecord> particles_;
  int serial_ = 0;
};

}  // namespace themes::water
